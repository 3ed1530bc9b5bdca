/*
 * Checks the generated 256-colour palette twice: as 768 bytes in memory, for ramp layout,
 * brightness and distinct colours, and as the picture file written from it. The file test runs
 * with the core started, decodes the run-length data by hand and compares the result with the same
 * palette that the other tests examine.
 */
#include "tools/mkdata/palette.h"

#include <gtest/gtest.h>

#include "platform/plat.h"
#include "tests/support/core_env.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/files.h"

namespace {

using namespace testfiles;

double luma(const std::vector<uint8_t>& p, int i) {
  return 0.299 * p[i * 3] + 0.587 * p[i * 3 + 1] + 0.114 * p[i * 3 + 2];
}

TEST(Palette, RampsTileThePictureEntriesAndRunDarkToLight) {
  const std::vector<uint8_t> p = mkdata::game_palette();
  ASSERT_EQ(p.size(), 768u);
  // Holds the entry at which the following ramp must begin, so both a gap and an overlap fail: a
  // ramp at 10 with 5 entries requires the next at 15.
  int next = mkdata::pal::FIRST_PICTURE;
  for (const auto& r : mkdata::palette_ramps()) {
    EXPECT_EQ(r.first, next) << r.name;
    next = r.first + r.count;
    // Starts at the second entry, because brightness only has to rise inside a ramp and may drop
    // where a new one begins.
    for (int i = r.first + 1; i < r.first + r.count; ++i)
      EXPECT_GT(luma(p, i), luma(p, i - 1)) << r.name << " entry " << i;
  }
  EXPECT_EQ(next, mkdata::pal::BLACK);
  EXPECT_EQ(mkdata::pal::WHITE, mkdata::pal::LAST_PICTURE);
  EXPECT_EQ(luma(p, mkdata::pal::BLACK), 0);
  EXPECT_EQ(luma(p, mkdata::pal::WHITE), 255);
  EXPECT_EQ(luma(p, 0), 0);  // the transparent colour is black
}

TEST(Palette, TheMenuHighlightIsABrightRampFrom149To159) {
  const std::vector<uint8_t> p = mkdata::game_palette();
  EXPECT_EQ(mkdata::pal::HIGHLIGHT, 149);
  for (int i = 149; i <= 159; ++i) {
    EXPECT_GT(luma(p, i), 150) << i;
    if (i > 149) {
      EXPECT_GT(luma(p, i), luma(p, i - 1)) << i;
    }
  }
}

TEST(Palette, PictureEntriesAreAllDifferent) {
  // Entry 0 and BLACK are both black, so entry 0 has to stay outside the compared range.
  const std::vector<uint8_t> p = mkdata::game_palette();
  for (int a = mkdata::pal::FIRST_PICTURE; a <= mkdata::pal::LAST_PICTURE; ++a)
    for (int b = a + 1; b <= mkdata::pal::LAST_PICTURE; ++b)
      EXPECT_FALSE(p[a * 3] == p[b * 3] && p[a * 3 + 1] == p[b * 3 + 1] && p[a * 3 + 2] == p[b * 3 + 2])
          << a << " and " << b;
}

TEST(Palette, FileIsASwatchPictureEndingInThePalette) {
  temp_dir dir;
  core_env core;
  const int32_t blocks = ko_mem_get_total();
  ASSERT_TRUE(mkdata::write_palette());
  EXPECT_EQ(ko_mem_get_total(), blocks) << "blocks left allocated";
  std::string path;
  ASSERT_TRUE(plat::resolve_path(mkdata::PALETTE_FILE, path));
  const std::string f = temp_dir::read(path);
  // 128 header bytes, then pixels, then a marker byte and 768 palette bytes; the strict comparison
  // demands some pixel data.
  ASSERT_GT(f.size(), 128u + 769);
  EXPECT_EQ(u16(f, 8), 255u);
  EXPECT_EQ(u16(f, 10), 127u);
  EXPECT_EQ(u8(f, f.size() - 769), 12u);
  const std::vector<uint8_t> p = mkdata::game_palette();
  EXPECT_EQ(f.substr(f.size() - 768), std::string(p.begin(), p.end()));
  // Decode the pixels: entry i fills the 16 x 8 swatch at (i % 16, i / 16).
  std::vector<uint8_t> px;
  // A byte from 0xC0 up carries a run length in its low six bits and the colour follows it; 0xD0
  // 0x05 gives sixteen pixels of 5.
  for (size_t i = 128; i < f.size() - 769 && px.size() < 256u * 128;) {
    const uint32_t b = u8(f, i++);
    const uint32_t n = b >= 0xC0 ? b & 63 : 1;
    const uint8_t v = static_cast<uint8_t>(b >= 0xC0 ? u8(f, i++) : b);
    px.insert(px.end(), n, v);
  }
  ASSERT_EQ(px.size(), 256u * 128);
  for (int i = 0; i < 256; ++i) {
    // Samples near the middle of each swatch: entry 17 is read at x 23, y 11.
    const int x = (i % 16) * 16 + 7, y = (i / 16) * 8 + 3;
    EXPECT_EQ(px[y * 256 + x], i);
  }
}

}  // namespace
