/*
 * Compares the bytes of small PCX pictures with hand-worked encodings: header fields, run-length
 * pixel data and the palette at the end. Input whose sizes disagree has to give an empty string
 * instead of a file.
 */
#include "pcx_writer.h"

#include <gtest/gtest.h>

#include "files.h"

namespace {

using namespace testfiles;

std::vector<uint8_t> grey_palette() {
  std::vector<uint8_t> p(768);
  // Three bytes per entry, so entry i becomes the grey (i, i, i), from 0 up to 255.
  for (int i = 0; i < 768; ++i) p[i] = static_cast<uint8_t>(i / 3);
  return p;
}

TEST(PcxWriter, WritesHeaderPixelsAndPalette) {
  const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6};
  const std::string f = assets::pcx_bytes(3, 2, pixels, grey_palette());
  ASSERT_EQ(f.size(), 128u + 6 + 769);
  EXPECT_EQ(u8(f, 0), 10u);
  EXPECT_EQ(u8(f, 1), 5u);
  EXPECT_EQ(u8(f, 2), 1u);
  EXPECT_EQ(u8(f, 3), 8u);
  EXPECT_EQ(u16(f, 8), 2u);   // Xmax
  EXPECT_EQ(u16(f, 10), 1u);  // Ymax
  EXPECT_EQ(u8(f, 65), 1u);   // planes
  EXPECT_EQ(u16(f, 66), 3u);  // bytes per line
  EXPECT_EQ(u16(f, 68), 1u);
  // These values have no equal neighbours and lie below 0xC0, so each is stored as itself.
  EXPECT_EQ(f.substr(128, 6), std::string("\1\2\3\4\5\6"));
  EXPECT_EQ(u8(f, f.size() - 769), 12u);
  const auto pal = grey_palette();
  EXPECT_EQ(f.substr(f.size() - 768), std::string(pal.begin(), pal.end()));
}

TEST(PcxWriter, EncodesRunsWithinEachRow) {
  // A count byte is 0xC0 plus the length, at most 63. Colour 200 is 0xC8 and would be read as a
  // count, so it needs a count of one before it.
  struct {
    int width;
    std::vector<uint8_t> row;
    std::string encoded;
  } cases[] = {
      {1, {200}, "\xC1\xC8"},                   // a high colour alone is a run of one
      {2, {7, 7}, "\xC2\x07"},                  // two equal pixels are a run
      {100, std::vector<uint8_t>(100, 9), "\xFF\x09\xE5\x09"},  // 63 + 37
      {3, {1, 2, 2}, "\x01\xC2\x02"},
  };
  for (const auto& c : cases) {
    const std::string f = assets::pcx_bytes(c.width, 1, c.row, grey_palette());
    EXPECT_EQ(f.substr(128, f.size() - 128 - 769), c.encoded) << c.width;
  }
  // Two rows of one colour: each row is its own run.
  const std::string f = assets::pcx_bytes(2, 2, {5, 5, 5, 5}, grey_palette());
  // A run crossing the row end would have given C4 05 instead.
  EXPECT_EQ(f.substr(128, 4), std::string("\xC2\x05\xC2\x05"));
}

TEST(PcxWriter, RefusesSizesThatDoNotFit) {
  EXPECT_TRUE(assets::pcx_bytes(0, 1, {}, grey_palette()).empty());
  // Three pixels cannot fill 2 x 2, and the palette below is one byte short of 768.
  EXPECT_TRUE(assets::pcx_bytes(2, 2, {1, 2, 3}, grey_palette()).empty());
  EXPECT_TRUE(assets::pcx_bytes(1, 1, {1}, std::vector<uint8_t>(767)).empty());
}

}  // namespace
