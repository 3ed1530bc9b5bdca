// The rectangle registry: design rectangles rescaled with the screen buffer.
#include "core/ko_mem.h"
#include "display/rects.h"
#include "tests/display/dsp_env.h"

namespace {

// A started display whose buffer size can be faked. Only width and height change while the pixels
// keep their real allocation, so nothing may draw while a faked size is set.
struct registry : dsp_env {
  int16_t real_w = 0, real_h = 0;
  registry() {
    EXPECT_TRUE(init_and_start());
    real_w = dsp_screen.screen_buffer.width;
    real_h = dsp_screen.screen_buffer.height;
  }
  // Runs before the destructor of dsp_env, so the display is taken down with the size its pixels
  // really have.
  ~registry() {
    dsp_screen.screen_buffer.width = real_w;
    dsp_screen.screen_buffer.height = real_h;
  }
  // The size the registry scales to (the pixels are not touched here).
  void buffer(int16_t w, int16_t h) {
    dsp_screen.screen_buffer.width = w;
    dsp_screen.screen_buffer.height = h;
    ko_rect_rescale_all();
  }
};

TEST(Rects, RescaleExamples) {
  registry env;
  KO_RECT r = {3, 25, 68, 20};
  ASSERT_EQ(ko_rect_register(&r), 1);
  EXPECT_EQ(r.x, 3);
  EXPECT_EQ(r.w, 68);
  env.buffer(640, 400);
  EXPECT_EQ(r.x, 6);
  EXPECT_EQ(r.y, 50);
  EXPECT_EQ(r.w, 136);
  EXPECT_EQ(r.h, 40);
  // The factors are 400 / 320 = 1.25 across and 300 / 200 = 1.5 down, and fractions are dropped: x
  // 3.75 becomes 3, y 37.5 becomes 37, w is exactly 85.
  env.buffer(400, 300);
  EXPECT_EQ(r.x, 3);
  EXPECT_EQ(r.w, 85);
  EXPECT_EQ(r.y, 37);
  EXPECT_EQ(r.h, 30);
  env.buffer(320, 200);
  EXPECT_EQ(ko_rect_unregister(&r), 1);
}

// Registrations are not merged: each one adds an entry and each unregister removes one. An unknown
// rectangle, or one call too many, returns 0.
TEST(Rects, TwiceRegisteredNeedsTwoUnregisters) {
  registry env;
  KO_RECT r = {10, 10, 10, 10}, other = {1, 1, 1, 1};
  ASSERT_EQ(ko_rect_register(&r), 1);
  ASSERT_EQ(ko_rect_register(&r), 1);
  EXPECT_EQ(ko_rect_unregister(&other), 0);
  EXPECT_EQ(ko_rect_unregister(&r), 1);
  EXPECT_EQ(ko_rect_unregister(&r), 1);
  EXPECT_EQ(ko_rect_unregister(&r), 0);
}

TEST(Rects, RegisteringAtALargerBufferScalesAtOnce) {
  registry env;
  env.buffer(640, 400);
  // The values passed in are always read as design values for 320x200, whatever the buffer's size
  // at that moment.
  KO_RECT r = {10, 10, 20, 20};
  ASSERT_EQ(ko_rect_register(&r), 1);
  EXPECT_EQ(r.x, 20);
  EXPECT_EQ(r.h, 40);
  ko_rect_unregister(&r);
}

TEST(Rects, ARealResizeRescales) {
  registry env;
  KO_RECT r = {100, 50, 20, 10};
  ASSERT_EQ(ko_rect_register(&r), 1);
  // No rescale is called here; the window resize itself must trigger it.
  ko_win_set_size(dsp.window_rect.left, dsp.window_rect.top, 640, 400, nullptr);
  EXPECT_EQ(dsp_screen.screen_buffer.width, 640);
  EXPECT_EQ(r.x, 200);
  EXPECT_EQ(r.y, 100);
  ko_rect_unregister(&r);
}

TEST(Rects, FreedBlockIsNotWrittenByALaterRescale) {
  registry env;
  auto* block = static_cast<KO_RECT*>(ko_mem_malloc(4 * sizeof(KO_RECT)));
  block[2] = {10, 10, 10, 10};
  // The rectangle lies inside the block, not at its start, so comparing registered addresses with
  // the freed pointer alone would leave it registered.
  ASSERT_EQ(ko_rect_register(&block[2]), 1);
  env.buffer(640, 400);
  EXPECT_EQ(block[2].x, 20);
  ko_mem_free(block);  // its owner forgot to unregister
  env.buffer(400, 300);  // AddressSanitizer would report a write here
  SUCCEED();
}

}  // namespace
