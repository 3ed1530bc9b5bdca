// Display settings, the window's size and the work area, full-screen
// toggles and the message box.
#include "display/image/image_hooks.h"
#include "engine/engine_error.h"
#include "tests/display/dsp_env.h"

namespace {

// Drives the display through its settings file and checks the state that results. The tests write
// the settings first, since init reads them and start then opens the display; closing writes them
// back. Later tests switch modes, show message boxes and follow the hooks that the core, the
// engine and the image library use to reach the display while it runs. Messages the display posts
// stay in the queue until a test drains and counts them.
TEST(Settings, NoDisplaySectionGivesACentredBaseWindowAndWritesAllKeys) {
  dsp_env env;
  ASSERT_TRUE(env.init_and_start());
  // The headless menu bar adds 20 rows; the desktop is 1024 x 768.
  EXPECT_EQ(dsp.window_rect.left, (1024 - 320) / 2);
  // 200 client rows and 20 menu rows make a window of 220, so the top is (768 - 220) / 2 = 274.
  EXPECT_EQ(dsp.window_rect.top, (768 - 220) / 2);
  EXPECT_EQ(rect_width(dsp.client_rect), 320);
  EXPECT_EQ(rect_height(dsp.client_rect), 200);
  EXPECT_EQ(dsp_screen.screen_buffer.width, 320);
  EXPECT_EQ(dsp_screen.screen_buffer.height, 200);
  EXPECT_EQ(dsp.dsp_fullscreen, 0);
  EXPECT_NE(dsp_env::settings_text().find("Fullscreen=1"), std::string::npos);  // marked at start
  env.close();
  std::string text = dsp_env::settings_text();
  // The close replaces the 1 that the start had put in the file, as the display ran in a window.
  EXPECT_NE(text.find("Fullscreen=0"), std::string::npos) << text;
  EXPECT_NE(text.find("Resolution=1024x768x32"), std::string::npos) << text;
  // The corner is the window's but the size is the client area's: 320 x 200, not 320 x 220. Saving
  // the outer height would make the window 20 rows taller with each run.
  EXPECT_NE(text.find("WindowPosition=352,274,320,200"), std::string::npos) << text;
  EXPECT_NE(text.find("FullPosition=352,274,320,200"), std::string::npos) << text;
}

TEST(Settings, RoundTripKeepsWindowAndFullPosition) {
  dsp_env env;
  dsp_env::settings("[Display]\nWindowPosition=10,30,400,300\nFullPosition=5,6,640,400\nFullscreen=0\n");
  ASSERT_TRUE(env.init_and_start());
  EXPECT_EQ(dsp.window_rect.left, 10);
  EXPECT_EQ(dsp.window_rect.top, 30);
  EXPECT_EQ(dsp_screen.screen_buffer.width, 400);
  EXPECT_EQ(dsp_screen.screen_buffer.height, 300);
  // FullPosition is loaded into the game rectangle even though the display starts in a window, so
  // that the close can write it back unchanged.
  EXPECT_EQ(dsp.game_rect.left, 5);
  EXPECT_EQ(rect_width(dsp.game_rect), 640);
  env.close();
  std::string text = dsp_env::settings_text();
  EXPECT_NE(text.find("WindowPosition=10,30,400,300"), std::string::npos) << text;
  EXPECT_NE(text.find("FullPosition=5,6,640,400"), std::string::npos) << text;
}

TEST(Settings, BadNumbersLeaveTheStateAlone) {
  dsp_env env;
  // Two numbers of four, two of three, and no number at all: a value with parts missing is not
  // applied in part, so the 10 and the 640 are not taken over either.
  dsp_env::settings("[Display]\nWindowPosition=10,30\nResolution=640x480\nFullPosition=x\n");
  ASSERT_EQ(env.init(), 1);
  EXPECT_EQ(dsp.wanted_mode.width, 0);
  EXPECT_EQ(dsp.game_rect.left, 0);
  EXPECT_EQ(dsp.game_rect.right, 0);
}

// The 100 x 50 in the file is a client size. Both the client area and the screen buffer come up to
// the 320 x 200 minimum together.
TEST(Settings, ClientBelowTheMinimumIsRaisedToIt) {
  dsp_env env;
  dsp_env::settings("[Display]\nWindowPosition=0,0,100,50\n");
  ASSERT_TRUE(env.init_and_start());
  EXPECT_EQ(rect_width(dsp.client_rect), 320);
  EXPECT_EQ(rect_height(dsp.client_rect), 200);
  EXPECT_EQ(dsp_screen.screen_buffer.width, 320);
  EXPECT_EQ(dsp_screen.screen_buffer.height, 200);
}

// The positions give client sizes while the expected rectangles are the window's, 20 menu rows
// taller: 200 becomes 220. The work area is 1024 x 728, so the last case, 1200 x 920 with its
// menu, is cut in both directions.
TEST(Settings, WorkAreaRules) {
  struct {
    const char* position;
    int32_t left, top, width, height;  // window rectangle expected
  } cases[] = {
      {"1100,10,320,200", 0, 10, 320, 220},     // beyond the right edge: back to x = 0
      {"10,900,320,200", 10, 0, 320, 220},      // beyond the bottom edge: back to y = 0
      {"-50,-40,320,200", 0, 0, 320, 220},      // left of and above the work area
      {"0,0,1200,900", 0, 0, 1024, 728},        // larger than the work area: cut to it
  };
  for (auto& c : cases) {
    dsp_env env;
    dsp_env::settings(std::string("[Display]\nWindowPosition=") + c.position + "\n");
    // The window rectangle is settled by init alone; no start is needed.
    ASSERT_EQ(env.init(), 1);
    EXPECT_EQ(dsp.window_rect.left, c.left) << c.position;
    EXPECT_EQ(dsp.window_rect.top, c.top) << c.position;
    EXPECT_EQ(rect_width(dsp.window_rect), c.width) << c.position;
    EXPECT_EQ(rect_height(dsp.window_rect), c.height) << c.position;
  }
}

TEST(Settings, LanguageKeyOnlyWithMultiLanguage) {
  dsp_env env;
  dsp_env::settings("[Application]\nLanguage=3\n");
  env.app.multi_language = 0;
  // Without multi_language the key is not used: the result is 0 and the language stays at 1.
  EXPECT_EQ(ko_lang_load(&env.app), 0);
  EXPECT_EQ(env.language, 1);
  env.app.multi_language = 1;
  EXPECT_EQ(ko_lang_load(&env.app), 3);
  EXPECT_EQ(env.language, 3);
  // The result is a position, not a language number: language 3 is found at 2, and the unknown 9
  // gives -1.
  EXPECT_EQ(ko_lang_find(&env.app), 2);
  env.language = 9;
  EXPECT_EQ(ko_lang_find(&env.app), -1);
  env.language = 2;
  ko_lang_save(&env.app);
  EXPECT_NE(dsp_env::settings_text().find("Language=2"), std::string::npos);
}

TEST(Fullscreen, ToggleGoesToTheFullScreenModeAndBack) {
  dsp_env env;
  dsp_env::settings("[Display]\nResolution=640x480x16\n");
  ASSERT_TRUE(env.init_and_start());
  // The Resolution key is kept for full screen; having one does not make the display start there.
  ASSERT_EQ(dsp.dsp_fullscreen, 0);
  // The result matches the state before the toggle: 0 on the way in from a window, 1 on the way
  // back.
  EXPECT_EQ(ko_dsp_toggle_fullscreen(), 0);
  EXPECT_EQ(dsp.dsp_fullscreen, 1);
  EXPECT_EQ(dsp_env::mode_text(dsp_screen.current_mode), "640x480x16");
  EXPECT_EQ(env.fullscreen, 1);
  // The application's own flags are updated along with the display's state.
  EXPECT_EQ(env.hires, 1);
  EXPECT_EQ(ko_dsp_toggle_fullscreen(), 1);
  EXPECT_EQ(dsp_env::mode_text(dsp_screen.current_mode), "1024x768x32");
  EXPECT_EQ(env.fullscreen, 0);
}

TEST(Fullscreen, LowResPresetSwitchesAtEightBits) {
  dsp_env env;
  ASSERT_TRUE(env.init_and_start());
  // The presets can be called in a row: the second goes from one full-screen mode straight to the
  // other, and the screen buffer follows the mode's size both times.
  EXPECT_EQ(ko_dsp_lowres_fullscreen(), 1);
  EXPECT_EQ(dsp_env::mode_text(dsp_screen.current_mode), "320x200x8");
  EXPECT_EQ(env.lowres, 1);
  EXPECT_EQ(env.hires, 0);
  EXPECT_EQ(dsp_screen.screen_buffer.width, 320);
  EXPECT_EQ(ko_dsp_hires_fullscreen(), 1);
  EXPECT_EQ(dsp_env::mode_text(dsp_screen.current_mode), "640x480x8");
  EXPECT_EQ(dsp_screen.screen_buffer.width, 640);
  EXPECT_EQ(dsp_screen.screen_buffer.height, 480);
  EXPECT_EQ(rect_width(dsp.game_rect), 640);
}

TEST(MessageBox, LeavesAndRestoresFullScreenAndActivity) {
  dsp_env env;
  dsp_env::settings("[Display]\nFullscreen=1\nResolution=640x480x8\n");
  ASSERT_TRUE(env.init_and_start());
  // Raised by hand so that its return after the box can be told from a flag that was down all
  // along.
  dsp_set_active_flag(1);
  install_display_hook_recorder();
  // The answer has to be queued before the call, which returns it.
  plat::headless::script_box_answer(plat::IDNO);
  EXPECT_EQ(ko_win_msgbox("Really?", "Question", plat::MB_YESNO), plat::IDNO);
  ASSERT_EQ(plat::headless::boxes().size(), 1u);
  // The system-modal flag is added to the caller's own flags.
  EXPECT_EQ(plat::headless::boxes()[0].flags, plat::MB_YESNO | plat::MB_SYSTEMMODAL);
  EXPECT_EQ(dsp.dsp_fullscreen, 1);
  EXPECT_EQ(dsp_env::mode_text(dsp_screen.current_mode), "640x480x8");
  EXPECT_EQ(dsp.dsp_active, 1);
  EXPECT_EQ(env.active, 1);
  // Two calls to the input hook around the box, the last one with 1: input is on again once full
  // screen is back.
  EXPECT_EQ(ko_dsp_input_calls(), 2);
  EXPECT_EQ(ko_dsp_input_last(), 1);
  // The core's boxes come here too.
  core_hook().msgbox("core", "Alert", 0);
  EXPECT_EQ(plat::headless::boxes().back().flags, plat::MB_SYSTEMMODAL);
}

TEST(MessageBox, FatalPostsTheClose) {
  dsp_env env;
  ASSERT_TRUE(env.init_and_start());
  // The fatal box returns 0 and leaves the closing to a posted message, so the caller runs on
  // until the queue is read.
  EXPECT_EQ(ko_dsp_fatal("bad"), 0);
  EXPECT_EQ(plat::headless::boxes().back().caption, "Pinball");
  EXPECT_EQ(dsp_env::drain(plat::WM_CLOSE), 1);
}

TEST(Display, PostCloseAndSetActive) {
  dsp_env env;
  ASSERT_TRUE(env.init_and_start());
  ko_dsp_set_active(1);
  EXPECT_EQ(env.active, 1);
  EXPECT_EQ(plat::headless::priority_class(), plat::HIGH_PRIORITY_CLASS);
  // A 2 counts as inactive in this call and also lowers the process priority.
  ko_dsp_set_active(2);
  EXPECT_EQ(env.active, 0);
  EXPECT_EQ(plat::headless::priority_class(), plat::NORMAL_PRIORITY_CLASS);
  ko_dsp_set_active(1);
  ko_dsp_post_close();
  // Asking for the close drops the active flag at once, before the message is handled.
  EXPECT_EQ(env.active, 0);
  EXPECT_EQ(dsp_env::drain(plat::WM_CLOSE), 1);
}

TEST(Display, EngineCloseRequestsAndBoxesGoThroughTheDisplay) {
  dsp_env env;
  ASSERT_TRUE(env.init_and_start());
  dsp_set_active_flag(1);
  engine_request_close();
  EXPECT_EQ(env.active, 0);
  EXPECT_EQ(dsp_env::drain(plat::WM_CLOSE), 1);
  // An engine error shows its box and then requests the close as well, which is why one more
  // WM_CLOSE is waiting.
  engine_error("%s", "broken");
  EXPECT_EQ(plat::headless::boxes().back().flags, plat::MB_SYSTEMMODAL);
  EXPECT_EQ(dsp_env::drain(plat::WM_CLOSE), 1);
  // Handed back at the close: the display no longer takes either.
  env.close();
  dsp_set_active_flag(1);
  engine_request_close();
  EXPECT_EQ(env.active, 1);
  EXPECT_EQ(dsp_env::drain(plat::WM_CLOSE), 0);
  core_hook().msgbox("core", "Alert", 0);
  // The flags arrive as they were passed: without the display's hook nothing adds the system-modal
  // bit.
  EXPECT_EQ(plat::headless::boxes().back().flags, 0u);
}

TEST(Display, TheImageLibraryBorrowsThePaletteAndLineBufferWhileTheDisplayRuns) {
  // Taken before the display exists, to compare with what the hook returns once the display is
  // gone.
  const uint8_t* own_palette = image_hook().display_palette();
  ASSERT_NE(own_palette, dsp_screen.display_palette);
  {
    dsp_env env;
    ASSERT_EQ(env.init(), 1);
    EXPECT_EQ(image_hook().display_palette(), dsp_screen.display_palette);
    EXPECT_EQ(image_hook().line_buffer(100), dsp_screen.dsp_line_buffer.data);
    EXPECT_EQ(image_hook().line_buffer(5000), dsp_screen.dsp_line_buffer.data);  // grown in place of the lent one
    // The buffer grew to exactly the 5000 bytes asked for, and the display's own record shows it.
    // A separate buffer in the library would leave the two out of step.
    EXPECT_EQ(dsp_screen.dsp_line_buffer.capacity, 5000);
  }
  EXPECT_EQ(image_hook().display_palette(), own_palette);
  EXPECT_EQ(dsp_screen.dsp_line_buffer.data, nullptr);
}

// After init without start there is nothing to draw on. Presenting reports 0, redrawing still
// reports 1, and showing an image returns without a frame.
TEST(Display, NothingHappensWithoutSurfaces) {
  dsp_env env;
  ASSERT_EQ(env.init(), 1);
  EXPECT_EQ(ko_dsp_present(), 0);
  EXPECT_EQ(ko_dsp_redraw(), 1);
  ko_dsp_show_image(&dsp_screen.screen_buffer, 0);
  EXPECT_EQ(plat::headless::frame_count(), 0u);
}

}  // namespace
