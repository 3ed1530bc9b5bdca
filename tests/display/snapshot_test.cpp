// F9 snapshots of the screen buffer.
#include <filesystem>

#include "tests/display/dsp_env.h"

namespace {

// Takes one snapshot through the F9 key and one by a direct call, then checks the numbers the
// files got, the PCX bytes written and that a failed write leaves no file.
bool exists(const char* name) { return std::filesystem::exists(name); }

TEST(Snapshot, TakesTheFirstFreeNumber) {
  dsp_env env;
  ASSERT_TRUE(env.init_and_start());
  for (const char* n : {"Snap0000.pcx", "Snap0001.pcx", "Snap0003.pcx"}) temp_dir::write(n, "old");
  dsp_screen.screen_buffer.pixels[0] = 200;
  ko_dsp_wndproc(win.main_window, plat::WM_KEYDOWN, plat::VK_F9, 0);
  ASSERT_TRUE(exists("Snap0002.pcx"));
  EXPECT_EQ(temp_dir::read("Snap0003.pcx"), "old");
  EXPECT_EQ(ko_dsp_snapshot(), 1);
  EXPECT_TRUE(exists("Snap0004.pcx"));
  std::string pcx = temp_dir::read("Snap0002.pcx");
  ASSERT_GT(pcx.size(), 128u + 769u);
  EXPECT_EQ(static_cast<uint8_t>(pcx[0]), 10);
  // Last column, low byte first: 63 + 256 * 1 = 319.
  EXPECT_EQ(static_cast<uint8_t>(pcx[8]) + 256 * static_cast<uint8_t>(pcx[9]), 319);
  // PCX reads a byte with both top bits set as a run length, so 200 (0xC8) needs a run of one
  // before it.
  EXPECT_EQ(static_cast<uint8_t>(pcx[128]), 0xC1);  // colour 200 alone
  EXPECT_EQ(static_cast<uint8_t>(pcx[129]), 200);
  // The palette block ends the file: the marker 12, then 256 * 3 bytes.
  EXPECT_EQ(static_cast<uint8_t>(pcx[pcx.size() - 769]), 12);
  // Nothing but the pictures is left behind.
  for (const auto& e : std::filesystem::directory_iterator("."))
    EXPECT_EQ(e.path().extension(), e.path().filename() == "SETUP.INI" ? ".INI" : ".pcx") << e.path();
}

TEST(Snapshot, AFailedWriteLeavesNoFile) {
  dsp_env env;
  ASSERT_TRUE(env.init_and_start());
  ko_img_free(&dsp_screen.screen_buffer);  // nothing to write
  EXPECT_EQ(ko_dsp_snapshot(), 0);
  EXPECT_FALSE(exists("Snap0000.pcx"));
  EXPECT_FALSE(exists("Snap0000.part"));
}

}  // namespace
