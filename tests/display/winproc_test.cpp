// The display's window procedure, message by message.
#include "tests/display/dsp_env.h"

namespace {

using namespace plat;

// Calls the window procedure directly, so a message takes effect before the next line runs.
// Whatever the procedure posts in turn waits in the queue, where a test peeks at it or drains it;
// this separates what a message does at once from what it leaves for later.
lresult send(uint32_t msg, wparam wp = 0, lparam lp = 0) { return ko_dsp_wndproc(win.main_window, msg, wp, lp); }

// A running display with the given settings. Boxes and messages left over from the start are
// thrown away, so that the counts in a test cover just what the test sends.
struct started : dsp_env {
  explicit started(const char* ini = "") {
    settings(ini);
    EXPECT_TRUE(init_and_start());
    headless::reset_boxes();
    drain(0);
  }
};

TEST(WindowProc, KeysOneToFourResizeOnlyInFullScreen) {
  {
    started env;
    // In a window the four keys leave the buffer as it is.
    for (wparam k : {'1', '2', '3', '4'}) send(WM_KEYDOWN, k);
    EXPECT_EQ(dsp_screen.screen_buffer.width, 320);
    EXPECT_EQ(dsp_screen.screen_buffer.height, 200);
  }
  started env("[Display]\nFullscreen=1\nResolution=640x480x8\nFullPosition=0,0,400,300\n");
  ASSERT_EQ(dsp_screen.screen_buffer.width, 400);
  struct {
    wparam key;
    // Each key moves one edge by 12: '1' narrower (400 to 388), '2' wider, '3' lower (300 to 288),
    // '4' higher. The second '4' goes on from 300 to 312.
    int w, h;
  } steps[] = {{'1', 388, 300}, {'2', 400, 300}, {'3', 400, 288}, {'4', 400, 300}, {'4', 400, 312}};
  for (auto& s : steps) {
    send(WM_KEYDOWN, s.key);
    EXPECT_EQ(dsp_screen.screen_buffer.width, s.w);
    EXPECT_EQ(dsp_screen.screen_buffer.height, s.h);
    EXPECT_EQ(rect_width(dsp.game_rect), s.w);
  }
  // Within the limits: never below the minimum, never beyond the mode.
  for (int i = 0; i < 20; ++i) send(WM_KEYDOWN, '1');
  // Six steps fit: 400 - 6 * 12 = 328. A seventh would give 316, below 320, and is left out rather
  // than cut to the minimum.
  EXPECT_EQ(dsp_screen.screen_buffer.width, 328);
  for (int i = 0; i < 40; ++i) send(WM_KEYDOWN, '2');
  // 328 + 26 * 12 = 640 is exactly the mode's width; the remaining presses change nothing.
  EXPECT_EQ(dsp_screen.screen_buffer.width, 640);
  EXPECT_EQ(dsp_screen.screen_buffer.x, 0);
}

TEST(WindowProc, F4AndAltEnterToggleFullScreen) {
  started env;
  // F4 does not toggle by itself. It posts the key release of Alt+Enter and then a click; the
  // toggle happens when that release reaches the procedure, which the test sends by hand.
  send(WM_KEYDOWN, VK_F4);
  message m;
  ASSERT_TRUE(peek_message(m, PM_REMOVE));
  EXPECT_EQ(m.msg, WM_SYSKEYUP);
  EXPECT_EQ(m.wp, VK_RETURN);
  ASSERT_TRUE(peek_message(m, PM_REMOVE));
  EXPECT_EQ(m.msg, WM_LBUTTONDOWN);
  send(WM_SYSKEYUP, VK_RETURN);
  EXPECT_EQ(dsp.dsp_fullscreen, 1);
  // The toggle posts a click of its own; the one from F4 was already taken out above.
  EXPECT_EQ(dsp_env::drain(WM_LBUTTONDOWN), 1);
  // The menu command takes the same route as F4, through a posted Alt+Enter.
  send(WM_COMMAND, 50003);
  EXPECT_EQ(dsp_env::drain(WM_SYSKEYUP), 1);
  send(WM_SYSKEYUP, VK_RETURN);
  EXPECT_EQ(dsp.dsp_fullscreen, 0);
}

TEST(WindowProc, AltTabOnlyFromFullScreenAndMinimises) {
  started env;
  send(WM_SYSKEYUP, VK_TAB);
  EXPECT_EQ(dsp_env::drain(WM_SYSCOMMAND), 0);
  send(WM_SYSKEYUP, VK_RETURN);
  ASSERT_EQ(dsp.dsp_fullscreen, 1);
  // Removes the click that the toggle posted.
  dsp_env::drain(0);
  // Full screen is left at once, while the minimising is posted as a system command.
  send(WM_SYSKEYUP, VK_TAB);
  EXPECT_EQ(dsp.dsp_fullscreen, 0);
  EXPECT_EQ(dsp_env::drain(WM_SYSCOMMAND), 1);
}

TEST(WindowProc, ActivationMinimiseRestoreAndClick) {
  started env;
  send(WM_ACTIVATE, WA_ACTIVE);
  EXPECT_EQ(env.active, 1);
  EXPECT_EQ(headless::priority_class(), HIGH_PRIORITY_CLASS);
  send(WM_ACTIVATE, WA_INACTIVE);
  EXPECT_EQ(env.active, 0);
  send(WM_ACTIVATE, WA_CLICKACTIVE);
  // The flag takes over the activation code, 2 for a click, and not just 0 or 1.
  EXPECT_EQ(env.active, WA_CLICKACTIVE);
  // The low word is the activation code and the high word tells whether the window is minimised.
  // Testing the whole value would take 0x10000 for active.
  send(WM_ACTIVATE, WA_INACTIVE | 0x10000);  // deactivated while minimised
  EXPECT_EQ(env.active, 0);
  EXPECT_EQ(headless::priority_class(), NORMAL_PRIORITY_CLASS);
  send(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_EQ(dsp.dsp_minimized, 1);
  EXPECT_EQ(env.active, 0);
  send(WM_SYSCOMMAND, SC_RESTORE);
  EXPECT_EQ(dsp.dsp_minimized, 0);
  EXPECT_EQ(env.active, 1);
  // Moving or sizing the window pauses the game, and a click into it resumes play.
  send(WM_ENTERSIZEMOVE);
  EXPECT_EQ(env.active, 0);
  send(WM_LBUTTONDOWN);
  EXPECT_EQ(env.active, 1);
  // A result of 0 without passing the command on keeps the screen saver and the monitor's power
  // saving away.
  EXPECT_EQ(send(WM_SYSCOMMAND, SC_SCREENSAVE), 0);
  EXPECT_EQ(send(WM_SYSCOMMAND, SC_MONITORPOWER), 0);
}

TEST(WindowProc, MaximiseIsLowResFullScreen) {
  started env;
  // The command is answered with 0 and turned into the low-resolution preset in place of a
  // maximised window.
  EXPECT_EQ(send(WM_SYSCOMMAND, SC_MAXIMIZE), 0);
  EXPECT_EQ(dsp.dsp_fullscreen, 1);
  EXPECT_EQ(dsp_env::mode_text(dsp_screen.current_mode), "320x200x8");
  EXPECT_EQ(dsp_env::drain(WM_LBUTTONDOWN), 1);
}

TEST(WindowProc, MenuLoopInASmallFullScreenModeSwitchesUpAndComesBack) {
  started env("[Display]\nFullscreen=1\nResolution=320x200x8\n");
  ASSERT_EQ(dsp_env::mode_text(dsp_screen.current_mode), "320x200x8");
  dsp_set_active_flag(1);
  send(WM_ENTERMENULOOP);
  EXPECT_EQ(env.active, 0);
  // The size goes up to the desktop's but the depth stays at 8 bits.
  EXPECT_EQ(dsp_env::mode_text(dsp_screen.current_mode), "1024x768x8");
  EXPECT_EQ(dsp.dsp_fullscreen, 1);
  // Stays set from the switch until the repeated message has run.
  EXPECT_EQ(dsp.dsp_menu_switched, 1);
  // The posted repeat runs in the large mode and copies the picture.
  EXPECT_EQ(dsp_env::drain(WM_ENTERMENULOOP, true), 1);
  EXPECT_EQ(dsp.dsp_menu_switched, 0);
}

// In a window the screen buffer goes straight to the window, without a
// present; in full screen nothing is drawn.
TEST(WindowProc, FlipToGdiCopiesTheBufferToTheWindowOnly) {
  const struct {
    const char* ini;
    bool shown;
  } cases[] = {{"", true}, {"[Display]\nFullscreen=1\nResolution=640x480x32\n", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    started env(c.ini);
    KO_PALETTE grey;
    // Entry i is the grey (i, i, i), so a buffer full of 9 must come out as 0x090909.
    for (int i = 0; i < 256; ++i) grey.rgb[i][0] = grey.rgb[i][1] = grey.rgb[i][2] = static_cast<uint8_t>(i);
    ko_pal_set(&grey);
    std::memset(dsp_screen.screen_buffer.pixels, 9,
                static_cast<size_t>(dsp_screen.screen_buffer.width) * dsp_screen.screen_buffer.height);
    // The start may have drawn frames already, so only the increase counts.
    const uint64_t before = headless::frame_count();
    ko_win_flip_to_gdi();
    ASSERT_EQ(headless::frame_count() > before, c.shown);
    if (!c.shown) continue;
    const auto& f = headless::frames().back();
    EXPECT_EQ(f.rgb(0, 0), 0x090909u);
    // The last pixel of the 320 x 200 buffer, to show that the whole of it was copied.
    EXPECT_EQ(f.rgb(319, 199), 0x090909u);
  }
}

TEST(WindowProc, EveryCommandButNoticeClicksBackIntoTheGame) {
  started env;
  send(WM_COMMAND, 50006);
  EXPECT_EQ(dsp_env::drain(WM_LBUTTONDOWN), 1);
  // This command shows its box and posts no click.
  send(WM_COMMAND, 50007);
  EXPECT_EQ(dsp_env::drain(WM_LBUTTONDOWN), 0);
  ASSERT_EQ(headless::boxes().size(), 1u);
  EXPECT_EQ(headless::boxes()[0].text, "3D hardware acceleration is not operational yet");
  EXPECT_EQ(headless::boxes()[0].caption, "Notice");
}

TEST(WindowProc, EightBitOptionAndUnsupportedSize) {
  {
    started env;
    // The option changes the depth and keeps the size; sending it again goes back to 32 bits.
    send(WM_COMMAND, 50004);
    EXPECT_EQ(dsp.dsp_eight_bit, 1);
    EXPECT_EQ(dsp_env::mode_text(dsp_screen.current_mode), "1024x768x8");
    send(WM_COMMAND, 50004);
    EXPECT_EQ(dsp.dsp_eight_bit, 0);
    EXPECT_EQ(dsp_env::mode_text(dsp_screen.current_mode), "1024x768x32");
  }
  dsp_env env;
  // The list of modes is replaced before the start. With no 8-bit mode of this size to be found,
  // the option falls back to 0 and a box says so.
  headless::set_modes({{1024, 768, 32, 60, 0}});
  ASSERT_TRUE(env.init_and_start());
  send(WM_COMMAND, 50004);
  EXPECT_EQ(dsp.dsp_eight_bit, 0);
  EXPECT_EQ(dsp_env::box_texts(), (std::vector<std::string>{"This resolution isn't supported!"}));
}

TEST(WindowProc, PresetItemsAndDefaultSize) {
  started env;
  send(WM_COMMAND, 50101);  // 640 x 480 at the current depth
  EXPECT_EQ(dsp_env::mode_text(dsp_screen.current_mode), "640x480x32");
  // The preset also becomes the mode the display uses in a window.
  EXPECT_EQ(dsp_screen.window_mode, dsp_screen.current_mode);
  // Moves the size away from the default first, so that the command after it has something to
  // undo.
  ko_win_set_size(dsp.window_rect.left, dsp.window_rect.top, 500, 400, nullptr);
  EXPECT_EQ(dsp_screen.screen_buffer.width, 500);
  send(WM_COMMAND, 50005);
  EXPECT_EQ(dsp_screen.screen_buffer.width, 320);
  EXPECT_EQ(rect_width(dsp.client_rect), 320);
}

TEST(WindowProc, UserSizingIsTrackedByTheScreenBuffer) {
  started env;
  rect w{};
  get_window_rect(win.main_window, w);
  // A size by the user: the window procedure sees WM_SIZE while inactive.
  set_window_pos(win.main_window, nullptr, w.left, w.top, 500, 420, SWP_NOZORDER);
  // 420 rows outside less 20 for the menu bar leave 400 for the client area and the buffer.
  EXPECT_EQ(rect_width(dsp.client_rect), 500);
  EXPECT_EQ(rect_height(dsp.client_rect), 400);
  EXPECT_EQ(dsp_screen.screen_buffer.width, 500);
  EXPECT_EQ(dsp_screen.screen_buffer.height, 400);
  // The application's copy of the screen description is kept in step.
  EXPECT_EQ(env.screen_export.width, 500);
  // Too small: the window grows back to the minimum client area.
  set_window_pos(win.main_window, nullptr, w.left, w.top, 100, 100, SWP_NOZORDER);
  EXPECT_EQ(rect_width(dsp.client_rect), 320);
  EXPECT_EQ(rect_height(dsp.client_rect), 200);
  EXPECT_EQ(dsp_screen.screen_buffer.width, 320);
}

TEST(WindowProc, DisplayChangeSwitchesToTheNewMode) {
  started env;
  // The first parameter is the depth; the second holds the width in its low word and the height in
  // its high word.
  send(WM_DISPLAYCHANGE, 16, make_lparam(800, 600));
  EXPECT_EQ(dsp_env::mode_text(dsp_screen.current_mode), "800x600x16");
  send(WM_DISPLAYCHANGE, 16, make_lparam(801, 600));  // no such mode: nothing
  EXPECT_EQ(dsp_env::mode_text(dsp_screen.current_mode), "800x600x16");
}

TEST(WindowProc, DestroyEndsTheLoop) {
  started env;
  send(WM_DESTROY);
  message m;
  // The quit message may have others around it in the queue, so the loop empties the queue and
  // remembers whether it saw one.
  bool quit = false;
  while (peek_message(m, PM_REMOVE)) quit = quit || m.msg == WM_QUIT;
  EXPECT_TRUE(quit);
}

}  // namespace
