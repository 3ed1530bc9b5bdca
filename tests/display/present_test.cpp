// Presentation: frames in a window and full screen, lost surfaces and
// failed frames.
#include "tests/display/dsp_env.h"

namespace {

using plat::headless::dd_call;

// Writes palette indices, not colours, so what appears depends on the palette in force. The buffer
// is treated as width * height bytes without padding between rows. It must exist, so call this
// only between a successful start and the close.
void fill_buffer(uint8_t index) {
  std::memset(dsp_screen.screen_buffer.pixels, index,
              static_cast<size_t>(dsp_screen.screen_buffer.width) * dsp_screen.screen_buffer.height);
}

// Index i becomes the colour (i, i, i), which lets a test read the index back from a shown pixel:
// 9 appears as 0x090909.
KO_PALETTE grey_palette() {
  KO_PALETTE p;
  for (int i = 0; i < 256; ++i) p.rgb[i][0] = p.rgb[i][1] = p.rgb[i][2] = static_cast<uint8_t>(i);
  return p;
}

TEST(Present, WindowShowsTheClientArea) {
  dsp_env env;
  ASSERT_TRUE(env.init_and_start());
  KO_PALETTE p = grey_palette();
  ko_pal_set(&p);
  fill_buffer(9);
  // The image is first copied towards the back end and only then presented; the frame is recorded
  // by the second call.
  ko_dsp_show_image(&dsp_screen.screen_buffer, 0);
  EXPECT_EQ(ko_dsp_present(), 1);
  const auto& f = plat::headless::frames().back();
  EXPECT_EQ(f.width, 320u);
  EXPECT_EQ(f.height, 200u);
  EXPECT_EQ(f.rgb(0, 0), 0x090909u);
  EXPECT_EQ(f.rgb(319, 199), 0x090909u);
}

TEST(Present, FullScreenCentresTheBufferWithBlackAround) {
  dsp_env env;
  dsp_env::settings("[Display]\nFullscreen=1\nResolution=640x480x16\nFullPosition=0,0,320,200\n");
  ASSERT_TRUE(env.init_and_start());
  KO_PALETTE p = grey_palette();
  ko_pal_set(&p);
  fill_buffer(255);
  // The 320x200 buffer is centred on 640x480: (640 - 320) / 2 = 160 and (480 - 200) / 2 = 140. Its
  // last pixel is therefore (479, 339), and (480, 340) is already border.
  EXPECT_EQ(dsp_screen.screen_buffer.x, 160);
  EXPECT_EQ(dsp_screen.screen_buffer.y, 140);
  EXPECT_EQ(dsp.game_rect.left, 160);
  ko_dsp_show_image(&dsp_screen.screen_buffer, 0);
  EXPECT_EQ(ko_dsp_present(), 1);
  const auto& f = plat::headless::frames().back();
  EXPECT_EQ(f.width, 640u);
  EXPECT_EQ(f.rgb(0, 0), 0u);
  // A 16-bit mode keeps only the upper bits of each channel, at least five, so the lower three are
  // masked out before comparing with white.
  EXPECT_EQ(f.rgb(160, 140) & 0xF8F8F8, 0xF8F8F8u);
  EXPECT_EQ(f.rgb(479, 339) & 0xF8F8F8, 0xF8F8F8u);
  EXPECT_EQ(f.rgb(480, 340), 0u);
}

TEST(Present, FailedFullScreenFrameBoxIsShownOnce) {
  dsp_env env;
  dsp_env::settings("[Display]\nFullscreen=1\nResolution=640x480x32\n");
  ASSERT_TRUE(env.init_and_start());
  plat::headless::reset_boxes();
  // Three failures in a row give one box, or a lasting error would bury the user in them. A
  // successful frame arms the message again, which is why the later single failure brings the
  // total to two.
  plat::headless::fail_next(dd_call::blt, plat::DDERR_GENERIC, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ko_dsp_present(), 0);
  EXPECT_EQ(dsp_env::box_texts(), (std::vector<std::string>{"DDRVAL!=DD_OK"}));
  EXPECT_EQ(ko_dsp_present(), 1);
  plat::headless::fail_next(dd_call::blt, plat::DDERR_GENERIC, 1);
  EXPECT_EQ(ko_dsp_present(), 0);
  EXPECT_EQ(plat::headless::boxes().size(), 2u);
}

TEST(Present, LostSurfaceIsRestoredAndRedrawn) {
  dsp_env env;
  ASSERT_TRUE(env.init_and_start());
  plat::headless::lose_surfaces();
  int restores = plat::headless::call_count(dd_call::restore);
  EXPECT_EQ(ko_dsp_present(), 1);
  // The loss is handled inside the call: the surfaces are restored and the frame still counts as
  // shown.
  EXPECT_GT(plat::headless::call_count(dd_call::restore), restores);
  EXPECT_EQ(ko_dsp_present(), 1);
}

TEST(Present, LockThatStaysLostGivesUpWithoutClosing) {
  dsp_env env;
  ASSERT_TRUE(env.init_and_start());
  int locks = plat::headless::call_count(dd_call::lock);
  // A thousand failures outlast any bounded retry, and with restore failing too the surface can't
  // come back. The call must return by itself after 2 to 16 locks, and the program stays open
  // because a lost surface may return later.
  plat::headless::fail_next(dd_call::lock, plat::DDERR_SURFACELOST, 1000);
  plat::headless::fail_next(dd_call::restore, plat::DDERR_GENERIC, 1000);
  ko_dsp_show_image(&dsp_screen.screen_buffer, 0);
  int tries = plat::headless::call_count(dd_call::lock) - locks;
  EXPECT_GT(tries, 1);
  EXPECT_LE(tries, 16);
  EXPECT_EQ(dsp_env::drain(plat::WM_CLOSE), 0);
}

TEST(Present, OtherLockErrorsClose) {
  dsp_env env;
  ASSERT_TRUE(env.init_and_start());
  // A lock error other than a lost surface is not treated as temporary: one is enough to post the
  // close.
  plat::headless::fail_next(dd_call::lock, plat::DDERR_GENERIC, 1);
  ko_dsp_show_image(&dsp_screen.screen_buffer, 0);
  EXPECT_EQ(dsp_env::drain(plat::WM_CLOSE), 1);
}

TEST(Present, CloseRestoresTheDesktopModeAndClearsTheScreen) {
  dsp_env env;
  dsp_env::settings("[Display]\nFullscreen=1\nResolution=640x480x8\n");
  ASSERT_TRUE(env.init_and_start());
  fill_buffer(3);
  // Closing resets the mode and the full-screen flag, yet the settings must keep the user's
  // 640x480x8 and Fullscreen=1. The values to save therefore have to be taken before the reset.
  env.close();
  EXPECT_EQ(dsp_screen.current_mode, dsp_screen.desktop_mode);
  EXPECT_EQ(dsp.dsp_fullscreen, 0);
  EXPECT_EQ(dsp.dsp_created, 0);
  EXPECT_EQ(dsp_screen.screen_buffer.pixels, nullptr);
  EXPECT_NE(dsp_env::settings_text().find("Resolution=640x480x8"), std::string::npos);
  EXPECT_NE(dsp_env::settings_text().find("Fullscreen=1"), std::string::npos);
}

}  // namespace
