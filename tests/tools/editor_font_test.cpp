/*
 * Checks the editor font as bytes in memory and as the file written from them. A glyph is seven
 * bytes, one per row, and starts at seven times its number. The glyph helper cuts these out as a
 * string, so that shapes can be compared and collected in a set.
 */
#include "editor_font.h"

#include <gtest/gtest.h>

#include <set>

#include "plat.h"
#include "temp_dir.h"

namespace {

std::string glyph(const std::vector<uint8_t>& f, int g) {
  return std::string(f.begin() + g * 7, f.begin() + g * 7 + 7);
}

TEST(EditorFont, HoldsTheDrawnGlyphsThenEmptyOnes) {
  const std::vector<uint8_t> f = mkdata::editor_font();
  // 224 glyphs of 7 bytes each.
  ASSERT_EQ(f.size(), 1568u);
  std::set<std::string> shapes;
  for (int g = 0; g < mkdata::EDITOR_GLYPHS; ++g) {
    bool any = false;
    for (int r = 0; r < 7; ++r) {
      EXPECT_EQ(f[g * 7 + r] & 0xE0, 0) << g;  // only bits 4 to 0 are pixels
      any |= f[g * 7 + r] != 0;
    }
    // This works both ways: a drawn glyph needs at least one pixel, and a later one must have
    // none.
    EXPECT_EQ(any, g < mkdata::EDITOR_DRAWN_GLYPHS) << g;
    if (g < mkdata::EDITOR_DRAWN_GLYPHS) {
      // The insert reports false when an earlier glyph already has this shape.
      EXPECT_TRUE(shapes.insert(glyph(f, g)).second) << g;
    }
  }
}

TEST(EditorFont, GlyphsStandInTheFontsOrder) {
  const std::vector<uint8_t> f = mkdata::editor_font();
  // Bit 4 is the leftmost pixel, the first byte the top row.
  const uint8_t A[7] = {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11};
  const uint8_t one[7] = {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E};
  const uint8_t dash[7] = {0, 0, 0, 0x1F, 0, 0, 0};
  const uint8_t slash[7] = {0, 0x01, 0x02, 0x04, 0x08, 0x10, 0};
  EXPECT_EQ(glyph(f, 26), std::string(A, A + 7));
  EXPECT_EQ(glyph(f, 53), std::string(one, one + 7));
  // Building the string from a range keeps the zero bytes. Read as a C string, the dash would end
  // before its first byte.
  EXPECT_EQ(glyph(f, 79), std::string(dash, dash + 7));
  EXPECT_EQ(glyph(f, 82), std::string(slash, slash + 7));
}

TEST(EditorFont, FileHoldsTheGlyphs) {
  temp_dir dir;
  ASSERT_TRUE(mkdata::write_editor_font());
  std::string path;
  ASSERT_TRUE(plat::resolve_path(mkdata::EDITOR_FONT_FILE, path));
  const std::vector<uint8_t> f = mkdata::editor_font();
  EXPECT_EQ(temp_dir::read(path), std::string(f.begin(), f.end()));
}

}  // namespace
