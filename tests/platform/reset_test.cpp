/*
 * Checks that headless::reset takes the headless backend back to its starting state. The fixture
 * first fills that state with windows, messages, display objects, timers, scripted input, planned
 * failures and records; each test then resets and looks for leftovers. The clock and the exit hook
 * are the exceptions that must survive. State is global to the process, so the fixture also resets
 * before its own setup and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/headless/headless.h"
#include "platform/plat.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace plat;
using headless::dd_call;

const menu_template_item bar_items[] = {{"&Game", 0, 0, nullptr, 0}, {"&Quit", 7, 0, nullptr, 0}};
const menu_template menus[] = {{"BAR", 0x409, bar_items, 2}};
const dialog_item_template box_items[] = {{DLG_BUTTON, IDOK, 10, 10, 60, 20, "OK"}};
const dialog_template dialogs[] = {{"Box", "Box", 100, 60, box_items, 1}};

int ticks_seen = 0;
void count_tick(uint32_t, uint32_t, uintptr_t, uintptr_t, uintptr_t) { ++ticks_seen; }

lresult proc(window_handle w, uint32_t msg, wparam wp, lparam lp) { return def_window_proc(w, msg, wp, lp); }

// Global, so it keeps commands from earlier dialogs until a test clears it.
std::vector<intptr_t> dialog_commands;
// Ends the dialog with the command's own id, so the result of dialog_box tells which button
// answered.
intptr_t dialog_proc(window_handle dialog, uint32_t msg, wparam wp, lparam) {
  if (msg != WM_COMMAND) return 0;
  dialog_commands.push_back(static_cast<intptr_t>(wp));
  end_dialog(dialog, static_cast<intptr_t>(wp));
  return 1;
}

// The counts must match the arrays above. Called again after a reset by tests that need menus or
// dialogs, since the reset drops the tables.
void use_resources() { set_resources({menus, 1, dialogs, 1, nullptr, 0}); }

std::string resolved(const char* name) {
  std::string out;
  resolve_path(name, out);
  return out;
}

// Every kind of state the backends keep, touched once before the reset.
class Reset : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    use_resources();
    register_class({"Main", proc, 0, nullptr, "BAR"});
    window = create_window("Main", "T", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 200);
    spare_menu = create_menu();
    post_message(nullptr, WM_USER, 1, 2);  // a message to no window stays until taken
    post_quit(3);
    ASSERT_EQ(dd_create(device), DD_OK);
    ASSERT_EQ(dd_set_cooperative_level(device, window, DDSCL_NORMAL), DD_OK);
    dd_surface_desc d{};
    d.flags = DDSD_CAPS;
    d.caps = DDSCAPS_PRIMARYSURFACE;
    ASSERT_EQ(dd_create_surface(device, d, primary), DD_OK);
    ASSERT_EQ(dd_lock(primary, nullptr, d, DDLOCK_WAIT), DD_OK);
    // Locking and unlocking the primary surface is enough to record a frame, even with nothing
    // drawn; the next line makes sure there is one to forget.
    ASSERT_EQ(dd_unlock(primary), DD_OK);
    ASSERT_FALSE(headless::frames().empty());
    ticks_seen = 0;
    ASSERT_NE(timer_start(10, 10, count_tick, 0, TIME_PERIODIC), 0u);
    // Shown before an answer is scripted, so the IDCANCEL of the next line is still waiting when
    // the reset comes.
    message_box(nullptr, "shown", "caption", MB_OK);
    headless::script_box_answer(IDCANCEL);
    headless::script_menu_choice(7);
    headless::script_dialog_command(IDCANCEL);
    // Due in 5 ms and the clock is not advanced here, so it is still pending at the reset.
    headless::script_message(tick_ms() + 5, nullptr, WM_USER, 4, 5);
    headless::set_key_down(VK_SPACE, true);
    headless::set_desktop(640, 480, 8);
    // Planned only after the device was created, as it would make that call fail; the timer
    // failures below likewise come after timer_start.
    headless::fail_next(dd_call::create, DDERR_GENERIC, 5);
    headless::fail_timer_starts(5);
    headless::set_other_instance(true);
    help_open("none.hlp", 1);
    paint_text(window, 1, 2, 0, "text");
    set_cursor_visible(false);
    set_priority_class(HIGH_PRIORITY_CLASS);
    debug_output("line");
    // Seed 99 and one draw move the generator away from its starting point.
    plat::srand(99);
    plat::rand();
  }
  void TearDown() override { headless::reset(); }

  window_handle window = nullptr;
  menu_handle spare_menu = nullptr;
  dd_device device = nullptr;
  dd_surface primary = nullptr;
};

TEST_F(Reset, ForgetsWindowsClassesMenusMessagesAndDisplayObjects) {
  headless::reset();
  EXPECT_FALSE(is_window(window));
  EXPECT_EQ(headless::find_window("Main"), nullptr);
  EXPECT_EQ(create_window("Main", "T", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10), nullptr);
  EXPECT_EQ(get_menu_item_count(spare_menu), MENU_NO_ITEM);
  EXPECT_EQ(load_menu("BAR", 0x409), nullptr);  // the resource tables are gone too
  // Goes past the 5 ms at which the scripted message was due, so a leftover one would turn up in
  // the peek below.
  headless::advance(10);
  message m{};
  EXPECT_FALSE(peek_message(m, PM_REMOVE));  // nothing queued, scripted or quitting
  dd_caps caps{};
  // The fixture still holds the old handles; they must be recognised as stale and give an error.
  EXPECT_EQ(dd_get_caps(device, caps), DDERR_INVALIDOBJECT);
  dd_surface_desc d{};
  EXPECT_EQ(dd_lock(primary, nullptr, d, DDLOCK_WAIT), DDERR_INVALIDOBJECT);
  EXPECT_TRUE(headless::frames().empty());
  EXPECT_EQ(headless::frame_count(), 0u);
  EXPECT_EQ(headless::call_count(dd_call::create), 0);
}

TEST_F(Reset, ForgetsTimersScriptsAnswersAndRecords) {
  headless::reset();
  EXPECT_EQ(headless::timer_count(), 0);
  // Enough for five ticks of the 10 ms timer, had it survived.
  headless::advance(50);
  EXPECT_EQ(ticks_seen, 0);
  EXPECT_NE(timer_start(10, 10, count_tick, 0, TIME_PERIODIC), 0u);  // no failures left
  EXPECT_TRUE(headless::boxes().empty());
  // A leftover scripted answer would give IDCANCEL here.
  EXPECT_EQ(message_box(nullptr, "again", "caption", MB_OKCANCEL), IDOK);
  EXPECT_FALSE(async_key_down(VK_SPACE));
  EXPECT_TRUE(headless::debug_lines().empty());
  EXPECT_TRUE(headless::help_calls().empty());
  EXPECT_TRUE(headless::paints().empty());
  EXPECT_EQ(headless::priority_class(), NORMAL_PRIORITY_CLASS);
  EXPECT_TRUE(headless::cursor_visible());
  EXPECT_TRUE(single_instance("Main"));
  EXPECT_EQ(headless::front_requests(), 0);
  int32_t width = 0, height = 0;
  screen_size(width, height);
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
  dd_device fresh = nullptr;
  EXPECT_EQ(dd_create(fresh), DD_OK);
  dd_release(fresh);

  // The scripted menu choice and dialog command are gone: the menu loop
  // chooses nothing, the dialog gets the default button.
  use_resources();
  register_class({"Main", proc, 0, nullptr, "BAR"});
  window_handle w = create_window("Main", "T", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 200);
  // Opens the menu loop by message; a leftover choice of 7 would come out as a WM_COMMAND in the
  // loop below.
  send_message(w, WM_SYSCOMMAND, SC_KEYMENU, 0);
  EXPECT_EQ(headless::menu_loops(), 1);
  message m{};
  while (peek_message(m, PM_REMOVE)) {
    EXPECT_NE(m.msg, WM_COMMAND);
    // As in Win32, a paint message can come back until begin_paint marks the window as painted, so
    // without this call the loop might not end.
    if (m.msg == WM_PAINT) begin_paint(m.window);
  }
  dialog_commands.clear();
  EXPECT_EQ(dialog_box("Box", w, dialog_proc), IDOK);
  EXPECT_EQ(dialog_commands, std::vector<intptr_t>{IDOK});
  ASSERT_EQ(headless::dialogs().size(), 1u);
}

// With no seed given the sequence equals that of seed 1, as the C standard has it for rand.
TEST_F(Reset, StartsTheRandomGeneratorAsBeforeAnySeed) {
  headless::reset();
  int after_reset = plat::rand();
  plat::srand(1);
  EXPECT_EQ(after_reset, plat::rand());
}

struct ended {
  int code;
};
// Throwing takes control out of exit_process, so the test program goes on and can check that the
// hook was reached.
void end_by_throwing(int code) { throw ended{code}; }

TEST_F(Reset, KeepsTheClockRunningAndTheExitHookSet) {
  uint32_t before = tick_ms();
  headless::advance(25);
  headless::set_exit_hook(end_by_throwing);
  headless::reset();
  EXPECT_EQ(tick_ms(), before + 25);
  EXPECT_THROW(exit_process(3), ended);
  // The hook outlives a reset, so TearDown would not remove it; it has to be unset by hand.
  headless::set_exit_hook(nullptr);
}

// A name's spelling changed by another program in case only is unseen while
// the folder's listing is kept; the reset drops the listings.
TEST_F(Reset, DropsTheKeptFolderListings) {
  temp_dir dir;
  temp_dir::write("a/File", "1");
  EXPECT_EQ(resolved("a\\File"), "a/File");
  std::filesystem::rename("a/File", "a/FILE");
  EXPECT_EQ(resolved("a\\File"), "a/File");
  headless::reset();
  EXPECT_EQ(resolved("a\\File"), "a/FILE");
}

}  // namespace
