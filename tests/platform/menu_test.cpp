/*
 * Checks menus and dialogs on the headless backend: loading templates, finding and changing items,
 * opening the menu by keyboard or mouse, and running a dialog. The fixture installs the static
 * templates below as resources, then makes a window whose class names a menu. User choices are
 * scripted beforehand through the headless calls. Results are read from return values, from the
 * queue, from the recorded dialogs and from the message list that the window procedure fills.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"
#include "platform/plat.h"

namespace {

using namespace plat;

// An item holds text, command id, flags, sub-items and their number. The arrays are passed as bare
// pointers, so a number that differs from its array's length would misread the table.
const menu_template_item game_items[] = {
    {"&Back to Game", 40004, 0, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"E&xit\tAlt+F4", 40005, 0, nullptr, 0},
};
const menu_template_item display_items[] = {
    {"&Fullscreen\tF4", 50003, 0, nullptr, 0},
    {"256 &Colors", 50004, MF_GRAYED, nullptr, 0},
};
const menu_template_item english_bar[] = {
    {"&Game", 0, MF_POPUP, game_items, 3},
    {"&Display", 0, MF_POPUP, display_items, 2},
};
const menu_template_item french_game[] = {{"&Quitter\tAlt+F4", 40005, 0, nullptr, 0}};
const menu_template_item french_bar[] = {{"&Jeu", 0, MF_POPUP, french_game, 1}};
// Two templates share a name and differ in language: 0x409 is US English, 0x40C is French.
const menu_template menus[] = {
    {"KOFLIPPA", 0x409, english_bar, 2},
    {"KOFLIPPA", 0x40C, french_bar, 1},
};
// about_proc fills in item 101; item 102 keeps the text given here.
const dialog_item_template about_items[] = {
    {DLG_STATIC, 101, 10, 10, 200, 16, ""},
    {DLG_STATIC, 102, 10, 30, 200, 16, "version"},
    {DLG_BUTTON, IDOK, 80, 60, 60, 20, "OK"},
};
const dialog_template dialogs[] = {{"AboutBox", "About", 240, 100, about_items, 3}};

// Messages that reached proc, in order. It is global because a window procedure gets no pointer to
// the fixture; SetUp empties it.
std::vector<uint32_t> seen;
lresult proc(window_handle w, uint32_t msg, wparam wp, lparam lp) {
  // Paint messages are produced whenever the window needs painting, which would upset the exact
  // sequences compared below.
  if (msg != WM_PAINT) seen.push_back(msg);
  return def_window_proc(w, msg, wp, lp);
}

class Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    seen.clear();
    // The resources go in before the window is made, because the class refers to its menu by name.
    set_resources({menus, 2, dialogs, 1, nullptr, 0});
    register_class({"Main", proc, 0, nullptr, "KOFLIPPA"});
    window = create_window("Main", "T", WS_OVERLAPPEDWINDOW, 0, 0, 320, 220);
  }
  // Empties the queue without dispatching, so the caller can see what was posted.
  std::vector<message> drain() {
    std::vector<message> out;
    message m;
    while (peek_message(m, PM_REMOVE)) {
      if (m.msg == WM_PAINT) {
        // Marks the window as painted. Otherwise the same WM_PAINT would come back and the loop
        // would not end.
        begin_paint(m.window);
        continue;
      }
      out.push_back(m);
    }
    return out;
  }
  window_handle window = nullptr;
};

TEST_F(Menus, TemplatesLoadByNameAndLanguage) {
  menu_handle fr = load_menu("KOFLIPPA", 0x40C);
  ASSERT_NE(fr, nullptr);
  std::string text;
  ASSERT_TRUE(get_menu_string(fr, 0, MF_BYPOSITION, text));
  EXPECT_EQ(text, "&Jeu");
  // The name exists, but not in this language, and there is no fallback to another one.
  EXPECT_EQ(load_menu("KOFLIPPA", 0x40A), nullptr);
  EXPECT_EQ(load_menu("OTHER", 0x409), nullptr);
  // Not attached to a window, so the test has to destroy it.
  destroy_menu(fr);
}

TEST_F(Menus, TheClassMenuIsAttachedAndTakesRoomAboveTheClient) {
  menu_handle bar = get_menu(window);
  ASSERT_NE(bar, nullptr);
  // The English bar has two popups and the French one has a single popup, so this also shows which
  // was chosen.
  EXPECT_EQ(get_menu_item_count(bar), 2u);
  rect client{};
  get_client_rect(window, client);
  EXPECT_EQ(client.bottom, 220 - headless::MENU_BAR_HEIGHT);
  rect r{0, 0, 320, 200};
  // Grows a client rectangle to the window that would hold it; the last argument says there is a
  // menu.
  adjust_window_rect(r, WS_OVERLAPPEDWINDOW, true);
  EXPECT_EQ(r.bottom - r.top, 200 + headless::MENU_BAR_HEIGHT);
  int32_t x = 0, y = 0;
  client_to_screen(window, x, y);
  // The window sits at y = 0, so the client origin is lower by just the menu bar.
  EXPECT_EQ(y, headless::MENU_BAR_HEIGHT);
}

TEST_F(Menus, ItemsAreFoundByCommandInPopupsAndByPosition) {
  menu_handle bar = get_menu(window);
  menu_handle display = get_sub_menu(bar, 1);
  ASSERT_NE(display, nullptr);
  // Item 0 is a plain command, so there is no popup to return.
  EXPECT_EQ(get_sub_menu(display, 0), nullptr);
  EXPECT_EQ(get_menu_item_id(display, 0), 50003u);
  EXPECT_EQ(get_menu_item_id(bar, 0), MENU_NO_ITEM);  // a popup

  // Returns the state before the change. The lookup by command starts at the bar and finds the
  // item inside a popup.
  EXPECT_EQ(check_menu_item(bar, 50003, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  // The same item, now by position: it reports the check set by the line above and clears it.
  EXPECT_EQ(check_menu_item(display, 0, MF_BYPOSITION | MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(check_menu_item(bar, 12345, MF_CHECKED), MENU_NO_ITEM);
  EXPECT_EQ(enable_menu_item(bar, 50004, MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(enable_menu_item(bar, 50004, MF_GRAYED), MF_ENABLED);
  // Masked, because the state may carry other flags too.
  EXPECT_EQ(get_menu_state(bar, 50004, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);

  ASSERT_TRUE(set_menu_item_text(bar, 50003, MF_BYCOMMAND, "&Window\tF4"));
  check_menu_item(bar, 50003, MF_CHECKED);
  std::string text;
  get_menu_string(bar, 50003, MF_BYCOMMAND, text);
  EXPECT_EQ(text, "&Window\tF4");
  EXPECT_EQ(get_menu_state(bar, 50003, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);  // kept
}

TEST_F(Menus, AppendRemoveAndDelete) {
  menu_handle bar = get_menu(window);
  menu_handle game = get_sub_menu(bar, 0);
  menu_handle modes = create_popup_menu();
  ASSERT_TRUE(append_menu(modes, MF_STRING | MF_CHECKED, 50100, "320x200"));
  ASSERT_TRUE(append_menu(modes, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(append_menu(modes, MF_STRING | MF_GRAYED, 50101, "640x480"));
  // With MF_POPUP the id argument carries the popup's handle.
  ASSERT_TRUE(append_menu(game, MF_POPUP, reinterpret_cast<uintptr_t>(modes), "&Modes"));
  // Three items from the template plus the new popup.
  EXPECT_EQ(get_menu_item_count(game), 4u);
  // The search goes two levels down: bar, game, modes.
  EXPECT_EQ(get_menu_state(bar, 50101, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(get_menu_state(modes, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);

  // remove keeps the popup alive; delete destroys it.
  ASSERT_TRUE(remove_menu(game, 3, MF_BYPOSITION));
  EXPECT_EQ(get_menu_item_count(modes), 3u);
  ASSERT_TRUE(append_menu(game, MF_POPUP, reinterpret_cast<uintptr_t>(modes), "&Modes"));
  ASSERT_TRUE(delete_menu(game, 3, MF_BYPOSITION));
  // MENU_NO_ITEM as a count tells that the handle no longer names a menu.
  EXPECT_EQ(get_menu_item_count(modes), MENU_NO_ITEM);
  EXPECT_TRUE(remove_menu(bar, 40004, MF_BYCOMMAND));
  EXPECT_FALSE(remove_menu(bar, 40004, MF_BYCOMMAND));
}

TEST_F(Menus, ReplacingTheMenuKeepsTheClientSize) {
  menu_handle old = get_menu(window);
  menu_handle fr = load_menu("KOFLIPPA", 0x40C);
  ASSERT_TRUE(set_menu(window, fr));
  // set_menu leaves the old menu alive, so it is for the caller to destroy.
  EXPECT_TRUE(destroy_menu(old));
  EXPECT_EQ(get_menu(window), fr);
  rect client{};
  get_client_rect(window, client);
  EXPECT_EQ(client.bottom, 200);
  // Even with no bar the client keeps its 200 rows; the outer window gives way instead.
  set_menu(window, nullptr);
  get_client_rect(window, client);
  EXPECT_EQ(client.bottom, 200);
  destroy_menu(fr);
}

TEST_F(Menus, AltAloneOpensTheMenuAndAChoiceBecomesACommand) {
  // Scripted before the keys are posted, since the choice is taken while the menu loop runs.
  headless::script_menu_choice(40005);
  post_message(window, WM_SYSKEYDOWN, VK_MENU, 0);
  post_message(window, WM_SYSKEYUP, VK_MENU, 0);
  message m;
  while (peek_message(m, PM_REMOVE) && m.msg != WM_COMMAND) dispatch_message(m);
  // The loop above stops with the command in m and does not dispatch it, which is why WM_COMMAND
  // is absent from the expected sequence below.
  EXPECT_EQ(m.msg, WM_COMMAND);
  EXPECT_EQ(m.wp, 40005u);
  EXPECT_EQ(headless::menu_loops(), 1);
  std::vector<uint32_t> want = {WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCOMMAND, WM_ENTERMENULOOP, WM_EXITMENULOOP};
  EXPECT_EQ(seen, want);
}

TEST_F(Menus, AltWithAnotherKeyBetweenDoesNotOpenTheMenu) {
  post_message(window, WM_SYSKEYDOWN, VK_MENU, 0);
  // Another key between Alt down and Alt up makes it a key combination, not a request for the
  // menu.
  post_message(window, WM_SYSKEYDOWN, VK_RETURN, 0);
  post_message(window, WM_SYSKEYUP, VK_RETURN, 0);
  post_message(window, WM_SYSKEYUP, VK_MENU, 0);
  message m;
  while (peek_message(m, PM_REMOVE)) dispatch_message(m);
  EXPECT_EQ(headless::menu_loops(), 0);
}

TEST_F(Menus, GreyedChoicesAndEscapeSendNoCommand) {
  // A greyed item, leaving without a choice, and an id that no item has.
  for (uint32_t choice : {50004u, 0u, 99999u}) {
    headless::script_menu_choice(choice);
    send_message(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
    for (const message& m : drain()) EXPECT_NE(m.msg, WM_COMMAND) << choice;
  }
  // The menu opened in all three rounds; just the command was withheld.
  EXPECT_EQ(headless::menu_loops(), 3);
}

TEST_F(Menus, MnemonicsOpenOnlyExistingPopups) {
  send_message(window, WM_SYSKEYDOWN, 'D', 0);  // &Display
  EXPECT_EQ(headless::menu_loops(), 1);
  send_message(window, WM_SYSKEYDOWN, 'Q', 0);  // no such popup
  EXPECT_EQ(headless::menu_loops(), 1);
}

TEST_F(Menus, AClickOnTheMenuBarOpensIt) {
  message m;
  post_message(window, WM_NCLBUTTONDOWN, HTMENU, make_lparam(5, 5));
  while (peek_message(m, PM_REMOVE)) dispatch_message(m);
  EXPECT_EQ(headless::menu_loops(), 1);
}

TEST_F(Menus, DestroyingTheWindowDestroysItsMenu) {
  menu_handle bar = get_menu(window);
  destroy_window(window);
  EXPECT_EQ(get_menu_item_count(bar), MENU_NO_ITEM);
}

// ---------------------------------------------------------------- dialogs

intptr_t about_proc(window_handle dlg, uint32_t msg, wparam wp, lparam) {
  if (msg == WM_INITDIALOG) {
    set_dlg_item_text(dlg, 101, "Pinball");
    set_window_text(dlg, "About Pinball");
    // SWP_NOSIZE makes the zero width and height count for nothing: the dialog moves to (0, 0) and
    // stays 240 wide.
    set_window_pos(dlg, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
    return 1;
  }
  // OK and Cancel both end the dialog, with the same result 1.
  if (msg == WM_COMMAND && (low_word(wp) == IDOK || low_word(wp) == IDCANCEL)) {
    end_dialog(dlg, 1);
    return 1;
  }
  return 0;
}

TEST_F(Menus, ADialogIsFilledByItsProcedureAndEndsWithOk) {
  // No command is scripted, yet the call returns: the headless dialog presses OK by itself.
  intptr_t result = dialog_box("AboutBox", window, about_proc);
  EXPECT_EQ(result, 1);
  ASSERT_EQ(headless::dialogs().size(), 1u);
  const headless::dialog_record& d = headless::dialogs()[0];
  EXPECT_EQ(d.caption, "About Pinball");
  EXPECT_EQ(d.items.at(101), "Pinball");
  EXPECT_EQ(d.items.at(102), "version");
  EXPECT_EQ(d.window.left, 0);
  EXPECT_EQ(d.window.right, 240);
  // The owner lost and regained the activation around the dialog.
  std::vector<uint32_t> activations;
  // The dialog has its own procedure, so the activations counted here are the owner's.
  for (uint32_t msg : seen) {
    if (msg == WM_ACTIVATE) activations.push_back(msg);
  }
  EXPECT_EQ(activations.size(), 2u);
  // A missing template gives -1, which the procedure's own result of 1 cannot be mistaken for.
  EXPECT_EQ(dialog_box("Missing", window, about_proc), -1);
}

TEST_F(Menus, ScriptedDialogCommandsComeFirst) {
  // about_proc does not handle 555, so the dialog stays open until the IDCANCEL that follows.
  headless::script_dialog_command(555);
  headless::script_dialog_command(IDCANCEL);
  EXPECT_EQ(dialog_box("AboutBox", window, about_proc), 1);
  EXPECT_EQ(headless::dialogs()[0].result, 1);
}

}  // namespace
