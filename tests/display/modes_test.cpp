// Video mode detection, the mode table and switching with its fallback.
#include "tests/display/dsp_env.h"

namespace {

using plat::headless::dd_call;
using plat::headless::mode;

// With no Resolution in the settings, one lookup of the desktop's size and depth fills all four
// mode fields. They hold indices into video_modes, so they can be compared directly here. That
// works only while the list has a single entry of that size and depth.
TEST(Detection, DesktopModeBecomesCurrentWithoutResolution) {
  dsp_env env;
  ASSERT_EQ(env.init(), 1);
  EXPECT_EQ(dsp_screen.mode_count, 20);
  EXPECT_EQ(dsp_env::mode_text(dsp_screen.current_mode), "1024x768x32");
  EXPECT_EQ(dsp_screen.desktop_mode, dsp_screen.current_mode);
  EXPECT_EQ(dsp_screen.window_mode, dsp_screen.desktop_mode);
  EXPECT_EQ(dsp_screen.fullscreen_mode, dsp_screen.current_mode);
  EXPECT_EQ(dsp.dsp_eight_bit, 0);
  EXPECT_EQ(env.language_reloads, 1);
  EXPECT_TRUE(plat::headless::boxes().empty());
  EXPECT_EQ(plat::headless::priority_class(), plat::HIGH_PRIORITY_CLASS);
}

// A wanted mode is taken only on an exact match of width, height and depth. 700x500x16 is not in
// the list, and 640x480 names no depth, so both leave the desktop's 1024x768x32 as the current
// mode.
TEST(Detection, WantedResolutionIsTakenWhenOffered) {
  struct {
    const char* resolution;
    const char* current;
  } cases[] = {{"640x480x16", "640x480x16"}, {"800x600x8", "800x600x8"}, {"700x500x16", "1024x768x32"},
               {"640x480", "1024x768x32"}};
  for (auto& c : cases) {
    dsp_env env;
    // The settings must be written before init, which reads the wanted resolution while it detects
    // the modes.
    dsp_env::settings(std::string("[Display]\nResolution=") + c.resolution + "\n");
    ASSERT_EQ(env.init(), 1);
    EXPECT_EQ(dsp_env::mode_text(dsp_screen.current_mode), c.current) << c.resolution;
    EXPECT_EQ(dsp_env::mode_text(dsp_screen.desktop_mode), "1024x768x32");
    // The option follows the mode that was finally chosen, not the one asked for.
    EXPECT_EQ(dsp.dsp_eight_bit, std::string(c.current) == "800x600x8" ? 1 : 0);
  }
}

TEST(Detection, EightBitDesktopSetsTheOption) {
  dsp_env env;
  plat::headless::set_desktop(800, 600, 8);
  ASSERT_EQ(env.init(), 1);
  EXPECT_EQ(dsp_env::mode_text(dsp_screen.current_mode), "800x600x8");
  EXPECT_EQ(dsp.dsp_eight_bit, 1);
}

// Entries 1 and 2 differ only in refresh rate, 60 against 75, which neither lookup compares. The
// search for the current mode stops at the first match and gives 1, while the desktop's index is
// overwritten by each later match and ends at 2. So unequal indices do not prove unequal sizes or
// depths.
TEST(Detection, DesktopIsTheLastEqualEntryCurrentTheFirst) {
  dsp_env env;
  plat::headless::set_modes({{640, 480, 32, 60, 0}, {1024, 768, 32, 60, 0}, {1024, 768, 32, 75, 0}});
  ASSERT_EQ(env.init(), 1);
  EXPECT_EQ(dsp_screen.current_mode, 1);
  EXPECT_EQ(dsp_screen.desktop_mode, 2);
}

// Start-up tries detection a second time after a failure, so one lasting cause gives two boxes.
// This message has an empty caption, unlike the failed calls further down, which carry the
// program's title.
TEST(Detection, NoModesShowsTheLongMessageTwiceAndFails) {
  dsp_env env;
  plat::headless::set_modes({});
  EXPECT_EQ(env.init(), 0);
  auto texts = dsp_env::box_texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].rfind("We could not determine the graphic mode.", 0), 0u);
  EXPECT_NE(texts[0].find("double clicking on its icon..."), std::string::npos);
  EXPECT_EQ(plat::headless::boxes()[0].caption, "");
}

TEST(Detection, OnlyTheFirstHundredModesAreStored) {
  dsp_env env;
  std::vector<mode> many = {{1024, 768, 32, 60, 0}};
  // Together with the desktop mode 131 modes are offered. The desktop comes first so that it falls
  // within the 100 that are kept. Loop step i lands at index i + 1, so index 99 holds step 98 with
  // a width of 320 + 8 * 98 = 1104.
  for (uint32_t i = 0; i < 130; ++i) many.push_back({320 + 8 * i, 200, 16, 60, 0});
  plat::headless::set_modes(many);
  ASSERT_EQ(env.init(), 1);
  EXPECT_EQ(dsp_screen.mode_count, 100);
  EXPECT_EQ(dsp_screen.video_modes[99].width, 320 + 8 * 98);
  EXPECT_EQ(dsp_screen.current_mode, 0);
}

// Each row makes one DirectDraw call fail and names the text that identifies it. The number of
// injected failures decides the outcome, because start-up makes two attempts.
TEST(Detection, EachFailedCallShowsItsMessageWithTheTitle) {
  struct {
    dd_call call;
    const char* text;
  } cases[] = {{dd_call::create, "DirectDraw Init FAILED 01"},
               {dd_call::set_cooperative_level, "DirectDraw Init FAILED 03"},
               {dd_call::get_caps, "DirectDraw Init FAILED 03A"},
               {dd_call::enum_display_modes, "DirectDraw Init FAILED 03B"},
               {dd_call::get_display_mode, "DirectDraw Init FAILED 03C"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    {
      // Failing once: the retry works and no close is left behind.
      dsp_env env;
      // The first attempt uses up the single failure and the second one succeeds, so init still
      // returns 1 with one box on record. A close left in the queue would end a program that has
      // started properly.
      plat::headless::fail_next(c.call, plat::DDERR_GENERIC, 1);
      ASSERT_EQ(env.init(), 1);
      ASSERT_EQ(plat::headless::boxes().size(), 1u);
      EXPECT_EQ(plat::headless::boxes()[0].text, c.text);
      EXPECT_EQ(plat::headless::boxes()[0].caption, "Pinball");
      EXPECT_EQ(dsp_env::drain(plat::WM_CLOSE), 0);
    }
    {
      // Failing twice: the start-up ends and the close is posted.
      dsp_env env;
      // Both attempts fail at the same call, which gives the same text twice. Only one close may
      // be posted for the two of them.
      plat::headless::fail_next(c.call, plat::DDERR_GENERIC, 2);
      EXPECT_EQ(env.init(), 0);
      EXPECT_EQ(dsp_env::box_texts(), (std::vector<std::string>{c.text, c.text}));
      EXPECT_EQ(dsp_env::drain(plat::WM_CLOSE), 1);
    }
  }
}

TEST(Detection, ASecondDetectionAddsNoDuplicates) {
  dsp_env env;
  ASSERT_EQ(env.init(), 1);
  int16_t before = dsp_screen.mode_count;
  // Detection can run again while the table is already filled. If it appended to the old entries,
  // the count would grow and stored mode indices could become ambiguous.
  ASSERT_EQ(ko_dsp_detect_modes(1), 1);
  EXPECT_EQ(dsp_screen.mode_count, before);
}

TEST(Modes, FindSkipsStandardVgaEntries) {
  dsp_env env;
  plat::headless::set_modes({{320, 200, 8, 70, plat::DDSCAPS_STANDARDVGAMODE},
                             {320, 200, 8, 70, plat::DDSCAPS_MODEX},
                             {1024, 768, 32, 60, 0}});
  ASSERT_EQ(env.init(), 1);
  // The menu build turned the standard VGA entry into Mode X.
  EXPECT_EQ(dsp_screen.video_modes[0].kind, KO_MODE_MODEX);
  EXPECT_EQ(ko_dsp_find_mode(320, 200, 8), 0);
  // The kind is set back by hand to show that the search looks at it: the same 320x200x8 request
  // now passes over index 0 and returns 1. Depth has to match as well, so 16 bits finds nothing
  // and gives KO_NO_MODE.
  dsp_screen.video_modes[0].kind = KO_MODE_STANDARD_VGA;
  EXPECT_EQ(ko_dsp_find_mode(320, 200, 8), 1);
  EXPECT_EQ(ko_dsp_find_mode(320, 200, 16), KO_NO_MODE);
}

// ko_dsp_set_mode records the mode under the state it was set in, so going back and forth between
// window and full screen can restore each one's own mode.
TEST(Switching, WindowAndFullScreenModesAreRemembered) {
  dsp_env env;
  ASSERT_TRUE(env.init_and_start());
  EXPECT_EQ(env.ready, 1);
  int16_t m640 = ko_dsp_find_mode(640, 480, 16);
  ko_dsp_set_mode(m640);
  EXPECT_EQ(dsp_screen.current_mode, m640);
  EXPECT_EQ(dsp_screen.window_mode, m640);
  EXPECT_EQ(dsp.dsp_created, 1);
  // The flag has to be set before the call, since it decides which of the two remembered modes is
  // written. The 640x480 window mode must survive the full-screen switch.
  dsp.dsp_fullscreen = 1;
  int16_t m800 = ko_dsp_find_mode(800, 600, 8);
  ko_dsp_set_mode(m800);
  EXPECT_EQ(dsp_screen.fullscreen_mode, m800);
  EXPECT_EQ(dsp_screen.window_mode, m640);
  EXPECT_EQ(env.fullscreen, 1);
  EXPECT_TRUE(plat::headless::boxes().empty());
}

// Only the requested switch fails; the fallback creates the display again, so dsp_created ends at
// 1 and no close is posted. The remembered window mode must not take the value of the mode that
// failed.
TEST(Switching, FailedSwitchFallsBackToTheDesktopInAWindow) {
  dsp_env env;
  ASSERT_TRUE(env.init_and_start());
  int16_t before_window = dsp_screen.window_mode;
  dsp.dsp_fullscreen = 1;
  plat::headless::fail_next(dd_call::set_display_mode, plat::DDERR_INVALIDMODE, 1);
  ko_dsp_set_mode(ko_dsp_find_mode(640, 480, 8));
  EXPECT_EQ(dsp.dsp_fullscreen, 0);
  EXPECT_EQ(dsp_screen.current_mode, dsp_screen.desktop_mode);
  EXPECT_EQ(dsp_screen.window_mode, before_window);
  EXPECT_EQ(dsp.dsp_created, 1);
  EXPECT_EQ(dsp_env::box_texts(),
            (std::vector<std::string>{"An error occured while switching video mode. Using default video mode."}));
  EXPECT_EQ(dsp_env::drain(plat::WM_CLOSE), 0);
}

TEST(Switching, FailedFallbackQuits) {
  dsp_env env;
  ASSERT_TRUE(env.init_and_start());
  // The box count below has to cover the switch alone.
  plat::headless::reset_boxes();
  // The first failure hits the requested mode and the second hits the fallback to the desktop.
  // With both gone there is nothing left to show, so the single box is the fatal one and ready
  // drops to 0.
  plat::headless::fail_next(dd_call::create, plat::DDERR_GENERIC, 2);
  ko_dsp_set_mode(ko_dsp_find_mode(640, 480, 16));
  ASSERT_EQ(plat::headless::boxes().size(), 1u);
  EXPECT_EQ(plat::headless::boxes()[0].text, "Error switching mode, Quitting!");
  EXPECT_EQ(plat::headless::boxes()[0].caption, "Fatal Error");
  EXPECT_EQ(dsp_env::drain(plat::WM_CLOSE), 1);
  EXPECT_EQ(env.ready, 0);
}

TEST(Start, FullScreenWarmUpIsBoundedAndWindowHasNone) {
  {
    dsp_env env;
    ASSERT_TRUE(env.init_and_start());
    EXPECT_EQ(ko_dsp_input_calls(), 1);
    EXPECT_EQ(ko_dsp_input_last(), 1);
    // In a window a handful of locks is enough for the first drawing; running the warm-up here
    // would push the count into the thousands.
    EXPECT_LT(plat::headless::call_count(dd_call::lock), 10);
  }
  {
    dsp_env env;
    dsp_env::settings("[Display]\nFullscreen=1\nResolution=320x200x8\n");
    ASSERT_EQ(env.init(), 1);
    // Counted after init, so that the difference covers only what start does.
    int locks = plat::headless::call_count(dd_call::lock);
    ASSERT_EQ(env.start(), 1);
    EXPECT_EQ(dsp.dsp_fullscreen, 1);
    // 1100 repetitions of three copies at 320 pixels wide (plus the redraws).
    EXPECT_GE(plat::headless::call_count(dd_call::lock) - locks, 3300);
    EXPECT_EQ(env.mode_export.width, 320);
    // The export points at the screen buffer's own pixels and is no copy, so it is valid only as
    // long as that buffer is.
    EXPECT_EQ(env.screen_export.pixels, dsp_screen.screen_buffer.pixels);
  }
  {
    // The five-second bound is a difference of tick counts, so a clock that
    // wraps during the start changes nothing.
    dsp_env env;
    // This is 4096 ticks before the wrap. A deadline computed as start plus 5000 would come out as
    // 904, and a plain comparison with it would end the warm-up at once.
    plat::headless::set_ticks(0xFFFFF000u);
    dsp_env::settings("[Display]\nFullscreen=1\nResolution=320x200x8\n");
    ASSERT_EQ(env.init(), 1);
    int locks = plat::headless::call_count(dd_call::lock);
    ASSERT_EQ(env.start(), 1);
    EXPECT_GE(plat::headless::call_count(dd_call::lock) - locks, 3300);
  }
}

}  // namespace
