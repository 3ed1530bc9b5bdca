/*
 * Drives the engine's error boxes, close requests, tagged memory and editor font, then reads back
 * what the headless platform recorded and which pixels were lit. The font tests first write a
 * small font file, load it and point the view at their own frame, and undo this before the base
 * teardown. Calls that end the process run under EXPECT_EXIT, in a child process, so the test run
 * survives them.
 */
#include <cstring>

#include "engine/editor_font.h"
#include "engine/engine_error.h"
#include "engine/engine_hooks.h"
#include "engine/internal/editor_font_state.h"
#include "engine/view.h"
#include "tests/engine/engine_fixture.h"
#include "tools/assets/font_dat.h"

namespace {

using services = engine_test;

TEST_F(services, ErrorShowsPrefixedBoxWithoutCaptionAndRequestsClose) {
  engine_error("Wrong tile number : %d", 201);
  ASSERT_EQ(plat::headless::boxes().size(), 1u);
  EXPECT_EQ(plat::headless::boxes()[0].text, "Error: Wrong tile number : 201");
  EXPECT_EQ(plat::headless::boxes()[0].caption, "");
  EXPECT_EQ(plat::headless::boxes()[0].flags, 0u);
  EXPECT_EQ(engine_close_requests(), 1);
  engine_request_close();
  EXPECT_EQ(engine_close_requests(), 2);
}

TEST_F(services, CloseGoesThroughTheInstalledHook) {
  // Static, so the lambda can count without capturing anything.
  static int calls = 0;
  engine_set_hooks({[] { ++calls; }});
  engine_error("x");
  engine_set_hooks({});
  EXPECT_EQ(calls, 1);
  // The test's hook took the place of the one that counts requests, so that count stays at 0.
  EXPECT_EQ(engine_close_requests(), 0);
}

TEST_F(services, LongMessageIsCutToFiveHundredBytes) {
  std::string name(2000, 'N');
  engine_error("Bitmap name don't exist : %s", name.c_str());
  // The cut counts the prefix too: 7 bytes of "Error: " and 26 of fixed text leave room for 466 of
  // the 2000 letters.
  EXPECT_EQ(plat::headless::boxes()[0].text.size(), 499u);
  // Text from data is an argument, never a format.
  engine_error("%s", "100%d%s");
  EXPECT_EQ(plat::headless::boxes()[1].text, "Error: 100%d%s");
}

TEST_F(services, TaggedBlocksAreZeroedAndFreedThroughTheAllocator) {
  const int32_t before = ko_mem_get_total();
  auto* block = static_cast<uint8_t*>(alloc_tagged(300, "tiles in load level"));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(block[i], 0);
  EXPECT_GT(ko_mem_get_total(), before);
  free_checked(block);
  EXPECT_EQ(ko_mem_get_total(), before);
  EXPECT_TRUE(plat::headless::boxes().empty());
}

TEST_F(services, FailedAllocationAndNullFreeAreReported) {
  EXPECT_EQ(alloc_tagged(-1, "x"), nullptr);
  free_checked(nullptr);
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Error: Can't allocate more memory",
                                                    "Error: Trying to free a NULL pointer"}));
  // Both failures return to the caller, and each one also asks for a close.
  EXPECT_EQ(engine_close_requests(), 2);
}

TEST_F(services, FatalEndsTheProcessAfterItsBox) {
  EXPECT_EXIT(engine_fatal(1, "Cant open the file : %s", "a.pcx"), testing::ExitedWithCode(1),
              testing::HasSubstr("[box] Error: Cant open the file : a.pcx"));
}

// All 224 glyphs are blank except 'a' and 'A', so a lit pixel can only come from those two.
class editor_font_test : public engine_test {
 protected:
  void SetUp() override {
    engine_test::SetUp();
    std::vector<assets::editor_glyph> glyphs(224, assets::editor_glyph{});
    // One byte per row, with bit 4 as the leftmost pixel: two full rows of 5 and five rows of 2
    // light 20 pixels.
    glyphs[0] = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F};  // 'a': a box
    glyphs[26] = {0x10, 0x08, 0x04, 0x02, 0x01, 0x00, 0x00};  // 'A': a diagonal
    write("data\\font.dat", assets::font_dat_bytes(glyphs));
    load_editor_font("data\\font.dat");
    frame_.assign(320 * 200, 0);
    view.render_target = frame_.data();
  }
  void TearDown() override {
    free_editor_font();
    view.render_target = nullptr;
    engine_test::TearDown();
  }
  // Counts nonzero pixels over the whole frame, so tests must draw in a nonzero colour.
  int lit() const {
    int n = 0;
    for (uint8_t p : frame_) n += p != 0;
    return n;
  }
  std::vector<uint8_t> frame_;
};

TEST_F(editor_font_test, MapsLettersDigitsAndPunctuation) {
  EXPECT_EQ(editor.editor_font_map['a'], 0);
  EXPECT_EQ(editor.editor_font_map['Z'], 51);
  EXPECT_EQ(editor.editor_font_map['9'], 61);
  EXPECT_EQ(editor.editor_font_map['.'], 62);
  EXPECT_EQ(editor.editor_font_map[168], 66);
  EXPECT_EQ(editor.editor_font_map[163], 78);
  EXPECT_EQ(editor.editor_font_map['/'], 82);
  // An unmapped code gives 0, which is also the index of 'a'.
  EXPECT_EQ(editor.editor_font_map[200], 0);
}

TEST_F(editor_font_test, DrawsSetBitsLeftToRight) {
  draw_editor_char('A', 10, 20, 7, 1);
  EXPECT_EQ(frame_[20 * 320 + 10], 7);
  EXPECT_EQ(frame_[24 * 320 + 14], 7);
  EXPECT_EQ(lit(), 5);
  // Code 200 has no glyph of its own and shows 'a'.
  draw_editor_char(200, 100, 100, 9, 1);
  EXPECT_EQ(lit(), 5 + 20);
  draw_editor_char(' ', 50, 50, 9, 1);
  EXPECT_EQ(lit(), 25);
}

TEST_F(editor_font_test, CharactersAreDrawnWholeOrNotAtAll) {
  struct {
    int32_t x, y;
    bool drawn;
  } cases[] = {{0, 0, true},   {314, 192, true}, {315, 0, false},
               {-1, 0, false}, {0, 193, false},  {0, -1, false}};
  // The 5-pixel box at x 315 would end at 319 and is still refused: a margin of one pixel is kept
  // at the right, and likewise at the bottom.
  for (const auto& c : cases) {
    std::fill(frame_.begin(), frame_.end(), 0);
    draw_editor_char('a', c.x, c.y, 1, 1);
    EXPECT_EQ(lit() > 0, c.drawn) << c.x << "," << c.y;
  }
  std::fill(frame_.begin(), frame_.end(), 0);
  draw_editor_text("aaa", view.view_max_x - 10, 0, 1, 1);
  EXPECT_EQ(lit(), 20);  // the first only
}

// Uses the plain fixture, since the font fixture would write the file. The exit status is 0 here,
// so only the text tells of the failure.
TEST_F(services, MissingFontEndsTheProcess) {
  EXPECT_EXIT(load_editor_font("data\\font.dat"), testing::ExitedWithCode(0),
              testing::HasSubstr("Error: Cant open the file : data\\font.dat"));
}

}  // namespace
