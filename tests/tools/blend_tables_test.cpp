/*
 * Checks the transparency tables that mkdata builds from the game palette, first in memory and
 * then as a written file. The suite builds the palette and tables once, and its tests only read
 * them. Results are mostly judged through the palette, by brightness or by equal colour, so a
 * blend may give a different index that looks the same.
 */
#include "tools/mkdata/blend_tables.h"

#include <gtest/gtest.h>

#include "platform/plat.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/files.h"
#include "tools/mkdata/palette.h"

namespace {

using namespace testfiles;

class TranspTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    palette_ = mkdata::game_palette();
    tables_ = mkdata::transp_file(palette_);
  }
  static uint8_t entry(int table, int src, int dst) {
    // One count byte comes first, then 65536 bytes per table, with a row of 256 for each source
    // colour. entry(1, 2, 3) reads byte 1 + 65536 + 512 + 3 = 66052. The cast keeps indices above
    // 127 from turning negative where char is signed.
    return static_cast<uint8_t>(tables_[1 + table * 65536 + src * 256 + dst]);
  }
  static double luma(int i) {
    // The weights add up to 1, so the result stays on the scale of the palette's components.
    return 0.299 * palette_[i * 3] + 0.587 * palette_[i * 3 + 1] + 0.114 * palette_[i * 3 + 2];
  }
  static bool same_colour(int a, int b) {
    return palette_[a * 3] == palette_[b * 3] && palette_[a * 3 + 1] == palette_[b * 3 + 1] &&
           palette_[a * 3 + 2] == palette_[b * 3 + 2];
  }
  static std::vector<uint8_t> palette_;
  static std::string tables_;
};
std::vector<uint8_t> TranspTables::palette_;
std::string TranspTables::tables_;

TEST_F(TranspTables, CountAndSize) {
  ASSERT_EQ(tables_.size(), 1u + mkdata::TRANSP_TABLE_COUNT * 65536);
  EXPECT_EQ(tables_[0], mkdata::TRANSP_TABLE_COUNT);
  EXPECT_GE(mkdata::TRANSP_TABLE_COUNT, 5);
  EXPECT_LE(mkdata::TRANSP_TABLE_COUNT, 20);
}

TEST_F(TranspTables, TheFullLightRowLeavesEveryColour) {
  for (int c = 0; c < 256; ++c) EXPECT_EQ(entry(mkdata::LIGHT_TABLE, 15, c), c);
}

TEST_F(TranspTables, WhiteLightDarkensWithBrightness) {
  for (int c = mkdata::pal::FIRST_PICTURE; c <= mkdata::pal::LAST_PICTURE; ++c) {
    // For a colour of luma 100, row 0 must come out below 37 and row 7 at no more than 112.
    EXPECT_LT(luma(entry(mkdata::LIGHT_TABLE, 0, c)), luma(c) * 0.25 + 12) << c;
    EXPECT_LE(luma(entry(mkdata::LIGHT_TABLE, 7, c)), luma(c) + 12) << c;
  }
  EXPECT_EQ(entry(mkdata::LIGHT_TABLE, 3, 0), 0);  // the transparent colour stays
}

TEST_F(TranspTables, ResultsArePictureColours) {
  for (int t = 0; t < mkdata::TRANSP_TABLE_COUNT; ++t)
    for (int i = 0; i < 65536; ++i) {
      const int row = i / 256, c = i % 256, v = static_cast<uint8_t>(tables_[1 + t * 65536 + i]);
      // The full light row and colour 0 of the light table keep their index, which may lie outside
      // the picture range.
      if (t == mkdata::LIGHT_TABLE && (row == 15 || c == 0)) continue;
      ASSERT_GE(v, mkdata::pal::FIRST_PICTURE) << t << " " << i;
      ASSERT_LE(v, mkdata::pal::LAST_PICTURE) << t << " " << i;
    }
}

TEST_F(TranspTables, BlendsBehaveAsNamed) {
  const int white = mkdata::pal::WHITE, black = mkdata::pal::BLACK, red = mkdata::pal::RED + 9;
  for (int t : {0, 1, 5}) {
    EXPECT_TRUE(same_colour(entry(t, red, red), red)) << t;  // a colour over itself
    // White over black has to give a real mix, close to neither of the two.
    const double l = luma(entry(t, white, black));
    EXPECT_GT(l, 20) << t;
    EXPECT_LT(l, 235) << t;
  }
  // More of the picture shows from the ghost (1/4) to half (1/2) to thick (3/4).
  EXPECT_LT(luma(entry(1, white, black)), luma(entry(0, white, black)));
  EXPECT_LT(luma(entry(0, white, black)), luma(entry(5, white, black)));
  // Glow adds light, shadow takes it away.
  EXPECT_GE(luma(entry(2, red, mkdata::pal::BLUE + 8)), luma(mkdata::pal::BLUE + 8));
  // Black is the neutral source for glow, as white is for shadow in the next check.
  EXPECT_TRUE(same_colour(entry(2, black, red), red));
  EXPECT_TRUE(same_colour(entry(3, white, red), red));
  EXPECT_LT(luma(entry(3, mkdata::pal::GREY + 7, red)), luma(red));
}

TEST(TranspFile, WritesTheTablesOfTheGamePalette) {
  // The scratch directory becomes the working directory here, so this has to stand before the
  // write.
  temp_dir dir;
  ASSERT_TRUE(mkdata::write_transp());
  std::string path;
  ASSERT_TRUE(plat::resolve_path(mkdata::TRANSP_FILE, path));
  const std::string f = temp_dir::read(path);
  EXPECT_EQ(f, mkdata::transp_file(mkdata::game_palette()));
}

}  // namespace
