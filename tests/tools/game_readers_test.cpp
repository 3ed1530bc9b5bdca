// The files mkdata writes, read back by the game's own readers: the
// engine's transparency tables and editor font, and the image library's PCX
// reader for the palette picture.
#include <gtest/gtest.h>

#include <cstring>

#include "core/ko_core.h"
#include "display/image/ko_img.h"
#include "engine/editor_font.h"
#include "engine/internal/editor_font_state.h"
#include "engine/internal/transp_state.h"
#include "engine/transp.h"
#include "platform/headless/headless.h"
#include "tests/support/temp_dir.h"
#include "tools/mkdata/blend_tables.h"
#include "tools/mkdata/editor_glyphs.h"
#include "tools/mkdata/palette.h"

namespace {

// Installed as the exit hook, so a reader that gives up ends the run with a message and code 3.
// _Exit runs no destructors, so the scratch directory is left behind in that case.
[[noreturn]] void fail_exit(int code) {
  std::fprintf(stderr, "the reader ended the process with %d\n", code);
  std::_Exit(3);
}

// Each test gets a started core, an empty box log and a scratch directory of its own. The setup
// record is a member so that it outlives the core's run from SetUp to TearDown.
class GameReaders : public ::testing::Test {
 protected:
  void SetUp() override {
    ko_core_start(&core_setup_);
    plat::headless::reset_boxes();
    plat::headless::set_exit_hook(fail_exit);
  }
  void TearDown() override {
    // The text after << is evaluated only when the check fails, so boxes()[0] is never read from
    // an empty list.
    EXPECT_TRUE(plat::headless::boxes().empty()) << plat::headless::boxes()[0].text;
    // The hook is global to the backend and would otherwise stay in place for later tests.
    plat::headless::set_exit_hook(nullptr);
    ko_core_stop();
  }
  temp_dir dir_;

 private:
  KO_CORE_SETUP core_setup_;
};

TEST_F(GameReaders, TheEngineLoadsTheTablesWithTheFullLightRow) {
  ASSERT_TRUE(mkdata::write_transp());
  load_transparency_tables(mkdata::TRANSP_FILE);
  EXPECT_EQ(transp.transp_count, mkdata::TRANSP_TABLE_COUNT);
  ASSERT_NE(transp.full_light_row, nullptr);
  for (int c = 0; c < 256; ++c) EXPECT_EQ(transp.full_light_row[c], c);
  const std::string want = mkdata::transp_file(mkdata::game_palette());
  // The loaded tables must match the generated bytes behind the leading count byte, 65536 for each
  // table.
  for (int t = 0; t < mkdata::TRANSP_TABLE_COUNT; ++t)
    EXPECT_EQ(std::memcmp(transp.transp_tables[t], want.data() + 1 + t * 65536, 65536), 0) << t;
  // Freed while the core is still running, since TearDown stops it.
  free_transparency_tables();
}

TEST_F(GameReaders, TheEngineLoadsTheEditorFont) {
  ASSERT_TRUE(mkdata::write_editor_font());
  load_editor_font(mkdata::EDITOR_FONT_FILE);
  ASSERT_NE(editor.editor_font, nullptr);
  const auto glyphs = mkdata::editor_glyphs();
  // Every drawn character finds its own glyph through the engine's map.
  const char* chars = "azAZ09.,;:?!()-$%/";
  for (const char* c = chars; *c; ++c) {
    const int g = editor.editor_font_map[static_cast<uint8_t>(*c)];
    // This has to be fatal, because g is used as an index into both glyph lists on the next line.
    ASSERT_LT(g, mkdata::EDITOR_DRAWN_GLYPHS) << *c;
    EXPECT_EQ(std::memcmp(editor.editor_font + g * 7, glyphs[g].data(), 7), 0) << *c;
  }
  // The loop only shows that map and glyphs agree; this pins the position itself.
  EXPECT_EQ(editor.editor_font_map['A'], 26);
  free_editor_font();
}

TEST_F(GameReaders, TheImageLibraryLoadsThePalettePicture) {
  ASSERT_TRUE(mkdata::write_palette());
  PCX_BITMAP img{};
  ASSERT_EQ(ko_img_load_pcx(&img, mkdata::PALETTE_FILE, KO_IMG_LOAD_PALETTE), 1);
  EXPECT_EQ(img.width, 256);
  EXPECT_EQ(img.height, 128);
  ASSERT_NE(img.palette, nullptr);
  const std::vector<uint8_t> p = mkdata::game_palette();
  // 256 colours of 3 bytes.
  EXPECT_EQ(std::memcmp(img.palette->rgb, p.data(), 768), 0);
  // The picture is a grid of 16 by 16 swatches, each 16 pixels wide and 8 high. Colour 149 sits in
  // row 9, column 5, so its top left pixel is at 72 * 256 + 80 = 18512.
  EXPECT_EQ(img.pixels[(149 / 16) * 8 * 256 + (149 % 16) * 16], 149);
  ko_img_free(&img);
}

}  // namespace
