/*
 * Writes the editor font to a scratch directory before each test, reads it back and checks the
 * bytes of the file. The directory is a member of the fixture, so it is already the working
 * directory when SetUp writes, and it is removed after the test.
 */
#include "tools/mkdata/editor_glyphs.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/plat.h"
#include "tests/support/temp_dir.h"

namespace {

class EditorFontFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an unread
    // font.
    ASSERT_TRUE(mkdata::write_editor_font());
    std::string path;
    ASSERT_TRUE(plat::resolve_path(mkdata::EDITOR_FONT_FILE, path));
    font_ = temp_dir::read(path);
  }
  std::string glyph(int g) const { return font_.substr(g * 7, 7); }
  temp_dir dir_;
  std::string font_;
};

TEST_F(EditorFontFile, HoldsTheDrawnGlyphsThenEmptyOnes) {
  ASSERT_EQ(font_.size(), 1568u);
  std::set<std::string> shapes;
  for (int g = 0; g < mkdata::EDITOR_GLYPHS; ++g) {
    bool any = false;
    for (int r = 0; r < 7; ++r) {
      // The mask also drops the sign extension of a negative char, so only bits 7 to 5 of the byte
      // count.
      EXPECT_EQ(font_[g * 7 + r] & 0xE0, 0) << g;  // only bits 4 to 0 are pixels
      any |= font_[g * 7 + r] != 0;
    }
    EXPECT_EQ(any, g < mkdata::EDITOR_DRAWN_GLYPHS) << g;
    if (g < mkdata::EDITOR_DRAWN_GLYPHS) {
      EXPECT_TRUE(shapes.insert(glyph(g)).second) << g;
    }
  }
}

TEST_F(EditorFontFile, GlyphsStandInTheFontsOrder) {
  // Bit 4 is the leftmost pixel, the first byte the top row.
  const char A[7] = {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11};
  const char one[7] = {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E};
  const char dash[7] = {0, 0, 0, 0x1F, 0, 0, 0};
  const char slash[7] = {0, 0x01, 0x02, 0x04, 0x08, 0x10, 0};
  EXPECT_EQ(glyph(26), std::string(A, 7));
  EXPECT_EQ(glyph(53), std::string(one, 7));
  // The explicit length is needed because the dash starts with zero bytes.
  EXPECT_EQ(glyph(79), std::string(dash, 7));
  EXPECT_EQ(glyph(82), std::string(slash, 7));
}

}  // namespace
