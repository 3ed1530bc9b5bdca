/*
 * Draws small generated pictures onto canvases filled with BACK and compares the result with
 * source positions worked out in the test. A test_image supplies the source pixels through coded
 * or unique, and a canvas supplies a background that shows which pixels a blit left alone. The
 * cases cover plain, stretched and doubled drawing, with clipping, centring, alternate rows and
 * the transparent variant that skips colour 0. The test names are aliases of one fixture, which
 * checks after each test that the allocated total is back where it started.
 */
#include <gtest/gtest.h>

#include "core/ko_mem.h"
#include "display/image/image_hooks.h"
#include "display/image/ko_img.h"
#include "display/image/line_buffer.h"
#include "tests/display/image/image_fixture.h"

namespace {

using Blits = image_test;
using DoubleBlit = image_test;
using PlainBlit = image_test;
using StretchBlit = image_test;

// Distinct non-zero values, a zero every fifth pixel for the transparent blit.
uint8_t coded(int x, int y) { return (x + y) % 5 == 0 ? 0 : uint8_t(1 + (x * 13 + y * 7) % 250); }
// At (14, 14) the value is 1 + 14 + 224 = 239, which still fits a byte; at (15, 15) it would be
// 256 and wrap to 0. In the 10 x 10 images used here the largest is 154, below BACK, so a copied
// pixel can't be mistaken for background, and with no zeros the transparent blit copies them
// whole.
uint8_t unique(int x, int y) { return uint8_t(1 + x + 16 * y); }  // for images up to 15 x 15

constexpr uint8_t BACK = 0xEE;

struct canvas : test_image {
  // A null rectangle fills the whole image. New images start as zeros, which would look the same
  // as a copied pixel of colour 0.
  canvas(int w, int h) : test_image(w, h) { ko_img_fill(&img, nullptr, BACK); }
};

TEST_F(PlainBlit, NullRectanglesCopyTheCommonTopLeftPart) {
  test_image src(12, 5, coded);
  canvas dst(8, 9);
  ko_img_blit(&dst.img, &src.img, nullptr, nullptr, 0);
  // The copy takes the smaller size on each axis: 8 of 12 columns and 5 of 9 rows, so rows 5 to 8
  // keep BACK.
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(dst.at(x, y), y < 5 ? src.at(x, y) : BACK) << x << "," << y;
}

TEST_F(PlainBlit, TransparentSkipsColourZero) {
  test_image src(6, 6, coded);
  canvas dst(6, 6);
  ko_img_blit_transparent(&dst.img, &src.img, nullptr, nullptr, 0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_EQ(dst.at(x, y), src.at(x, y) ? src.at(x, y) : BACK);
}

TEST_F(PlainBlit, CentresOrCropsToTheMiddle) {
  test_image small(10, 10, coded);
  canvas dst(20, 20);
  ko_img_blit(&dst.img, &small.img, nullptr, nullptr, KO_IMG_CENTRE);
  // The margin is (20 - 10) / 2 = 5, so the picture covers 5 to 14 and the pixels at 4 and 15 lie
  // just outside it.
  EXPECT_EQ(dst.at(4, 4), BACK);
  EXPECT_EQ(dst.at(5, 5), small.at(0, 0));
  EXPECT_EQ(dst.at(14, 14), small.at(9, 9));
  EXPECT_EQ(dst.at(15, 15), BACK);

  test_image big(30, 30, coded);
  // With a source larger than the target the source start moves instead, by (30 - 20) / 2 = 5. The
  // canvas can be reused because this opaque copy covers all of it.
  ko_img_blit(&dst.img, &big.img, nullptr, nullptr, KO_IMG_CENTRE);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(dst.at(x, y), big.at(x + 5, y + 5));
}

TEST_F(PlainBlit, ClipsAtEveryEdgeAndMovesTheSourceStart) {
  test_image src(10, 10, unique);
  // The last case is larger than the source and begins at -20. Plain copying doesn't scale, so all
  // 10 source columns fall left of the canvas and nothing appears.
  const struct {
    KO_RECT d;
  } cases[] = {{{-5, 0, 10, 10}}, {{0, -3, 10, 10}}, {{15, 2, 10, 10}}, {{1, 14, 10, 10}},
               {{-9, -9, 10, 10}}, {{19, 19, 10, 10}}, {{-20, 0, 50, 50}}};
  for (const auto& c : cases) {
    canvas dst(20, 20);
    ko_img_blit(&dst.img, &src.img, &c.d, nullptr, 0);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        // Subtracting the rectangle's corner gives the source pixel: with x = -5, canvas column 0
        // shows source column 5.
        const int sx = x - c.d.x, sy = y - c.d.y;
        const bool inside = sx >= 0 && sx < 10 && sy >= 0 && sy < 10;
        ASSERT_EQ(dst.at(x, y), inside ? src.at(sx, sy) : BACK)
            << c.d.x << "," << c.d.y << " at " << x << "," << y;
      }
  }
}

TEST_F(Blits, DrawNothingForEmptyOrOutsideRectangles) {
  test_image src(10, 10, coded);
  // Rectangles at 20 begin exactly on the exclusive edge, and those at -5 with size 5 end exactly
  // at 0, so an off-by-one in the clipping would leave a pixel behind.
  const KO_RECT outside[] = {{0, 0, 0, 5},   {0, 0, 5, -1},   {21, 0, 5, 5}, {0, 21, 5, 5},
                             {-5, 0, 5, 5},  {0, -5, 5, 5},   {20, 0, 5, 5}, {0, 20, 5, 5}};
  for (uint8_t flags : {uint8_t(0), KO_IMG_STRETCH, KO_IMG_DOUBLE, KO_IMG_CENTRE}) {
    for (const KO_RECT& r : outside) {
      canvas dst(20, 20);
      ko_img_blit(&dst.img, &src.img, &r, nullptr, flags);
      ko_img_blit_transparent(&dst.img, &src.img, &r, nullptr, flags);
      for (int i = 0; i < 400; ++i) ASSERT_EQ(dst.img.pixels[i], BACK) << int(flags);
    }
  }
}

TEST_F(Blits, ASourceRectangleOutsideTheSourceIsCut) {
  test_image src(10, 10, unique);
  const KO_RECT srcs[] = {{-3, -2, 8, 8}, {5, 5, 20, 20}, {-50, 0, 1000, 1000}};
  for (uint8_t flags : {uint8_t(0), KO_IMG_STRETCH, KO_IMG_DOUBLE}) {
    for (const KO_RECT& s : srcs) {
      canvas dst(40, 40);
      ko_img_blit(&dst.img, &src.img, nullptr, &s, flags);
      ko_img_blit_transparent(&dst.img, &src.img, nullptr, &s, flags);
    }
    canvas dst(40, 40);
    // This rectangle lies wholly outside the 10 x 10 source, so nothing remains to draw under any
    // of the flags.
    const KO_RECT away{20, 20, 5, 5};
    ko_img_blit(&dst.img, &src.img, nullptr, &away, flags);
    for (int i = 0; i < 1600; ++i) ASSERT_EQ(dst.img.pixels[i], BACK);
  }
  canvas dst(10, 10);
  const KO_RECT s{-3, -2, 8, 8};
  ko_img_blit(&dst.img, &src.img, nullptr, &s, 0);
  // Cutting {-3, -2, 8, 8} leaves 5 x 6 source pixels, since -3 + 8 = 5 and -2 + 8 = 6. They land
  // at the canvas origin and are not shifted by the part cut away, so (4, 5) is the last one and
  // column 5 stays BACK.
  EXPECT_EQ(dst.at(0, 0), src.at(0, 0));
  EXPECT_EQ(dst.at(4, 5), src.at(4, 5));
  EXPECT_EQ(dst.at(5, 0), BACK);
}

TEST_F(StretchBlit, CoversTheScreenRepeatingWholeSourceRows) {
  test_image src(320, 200, coded);
  canvas dst(640, 480);
  ko_img_blit(&dst.img, &src.img, nullptr, nullptr, KO_IMG_STRETCH);
  // 200 rows spread over 480 is a ratio of 2.4, so source rows repeat an uneven number of times.
  // The test follows the order instead of predicting each row.
  int source_row = 0;
  for (int y = 0; y < 480; ++y) {
    // Each destination row is some source row doubled across, in order.
    auto is_row = [&](int sy) {
      for (int x = 0; x < 640; ++x)
        if (dst.at(x, y) != src.at(x / 2, sy)) return false;
      return true;
    };
    // The source row may advance by one at most per destination row. A skipped or blended row
    // therefore fails the check below, and ending on 199 shows that the last row was reached.
    if (!is_row(source_row)) ++source_row;
    ASSERT_LT(source_row, 200);
    ASSERT_TRUE(is_row(source_row)) << "row " << y;
  }
  EXPECT_EQ(source_row, 199);
}

TEST_F(StretchBlit, ReducesByPassingOverRows) {
  test_image src(8, 8, unique);
  canvas dst(4, 4);
  ko_img_blit(&dst.img, &src.img, nullptr, nullptr, KO_IMG_STRETCH);
  // Reducing 8 to 4 keeps every second row and column without averaging: (3, 3) shows source (6,
  // 6).
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) ASSERT_EQ(dst.at(x, y), src.at(2 * x, 2 * y));
}

TEST_F(StretchBlit, AlternateRowsLeaveTheOthersUntouched) {
  test_image src(4, 4, unique);
  for (bool transparent : {false, true}) {
    canvas dst(8, 8);
    if (transparent)
      ko_img_blit_transparent(&dst.img, &src.img, nullptr, nullptr,
                              KO_IMG_STRETCH | KO_IMG_ALT_ROWS);
    else
      ko_img_blit(&dst.img, &src.img, nullptr, nullptr, KO_IMG_STRETCH | KO_IMG_ALT_ROWS);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(dst.at(x, y), y % 2 ? BACK : src.at(x / 2, y / 2)) << x << "," << y;
  }
}

TEST_F(StretchBlit, UniformScalesBothAxesByTheVerticalRatio) {
  test_image src(4, 4, unique);
  canvas dst(12, 8);
  // The vertical ratio is 8 / 4 = 2, so the width becomes 4 * 2 = 8 and columns 8 to 11 are left
  // alone.
  ko_img_blit(&dst.img, &src.img, nullptr, nullptr, KO_IMG_STRETCH | KO_IMG_UNIFORM);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x)
      ASSERT_EQ(dst.at(x, y), x < 8 ? src.at(x / 2, y / 2) : BACK) << x << "," << y;
}

TEST_F(StretchBlit, ClippingAtEachEdgeMatchesTheUncutPicture) {
  test_image src(10, 10, coded);
  // Reference: the 2x stretch drawn whole into a large canvas at (30, 30).
  canvas ref(80, 80);
  const KO_RECT whole{30, 30, 20, 20};
  ko_img_blit(&ref.img, &src.img, &whole, nullptr, KO_IMG_STRETCH);
  const KO_RECT cut[] = {{-6, 3, 20, 20}, {3, -8, 20, 20}, {14, 2, 20, 20}, {2, 12, 20, 20},
                         {-4, -4, 20, 20}};
  for (bool transparent : {false, true}) {
    for (const KO_RECT& d : cut) {
      canvas dst(24, 24);
      if (transparent)
        ko_img_blit_transparent(&dst.img, &src.img, &d, nullptr, KO_IMG_STRETCH);
      else
        ko_img_blit(&dst.img, &src.img, &d, nullptr, KO_IMG_STRETCH);
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
          // Translates a canvas position into the reference picture. For the cut at -6, canvas
          // column 0 maps to 36, which is column 6 of the stretched picture and column 3 of the
          // source.
          const int rx = x - d.x + 30, ry = y - d.y + 30;
          const bool inside = rx >= 30 && rx < 50 && ry >= 30 && ry < 50;
          uint8_t want = inside ? ref.at(rx, ry) : BACK;
          // The reference was drawn opaque, so its zeros stand for pixels that the transparent
          // blit must leave as background.
          if (transparent && want == 0) want = BACK;
          ASSERT_EQ(dst.at(x, y), want) << d.x << "," << d.y << " at " << x << "," << y;
        }
    }
  }
}

TEST_F(StretchBlit, TransparentGrowsTheLentLineBuffer) {
  static KO_LINE_BUFFER lent;
  // The buffer begins at 16 bytes, far less than one 3000-pixel row, so the blit has to ask the
  // hook for more. It is static so that the lambda can reach it without a capture.
  lent = {static_cast<uint8_t*>(ko_mem_malloc(16)), 16};
  image_set_hooks({.line_buffer = [](int32_t size) { return ko_img_line_buffer_grow(&lent, size); }});
  test_image src(2, 2, unique);
  canvas dst(3000, 3);
  ko_img_blit_transparent(&dst.img, &src.img, nullptr, nullptr, KO_IMG_STRETCH);
  EXPECT_GE(lent.capacity, 3000);
  EXPECT_EQ(dst.at(0, 0), src.at(0, 0));
  EXPECT_EQ(dst.at(2999, 2), src.at(1, 1));
  // The hook is removed before the buffer goes, so no later blit can be lent freed memory. The
  // pointer is read from the record because growing may have replaced the block.
  image_set_hooks({});
  ko_mem_free(lent.data);
}

TEST_F(DoubleBlit, CopiesWhatFitsTwiceAsLarge) {
  test_image src(10, 10, unique);
  canvas dst(15, 15);
  ko_img_blit(&dst.img, &src.img, nullptr, nullptr, KO_IMG_DOUBLE);
  // Only whole doubled pixels are drawn: 15 / 2 = 7 source pixels fill 14 columns, and the last
  // column and row keep BACK.
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 15; ++x)
      ASSERT_EQ(dst.at(x, y), x < 14 && y < 14 ? src.at(x / 2, y / 2) : BACK) << x << "," << y;
}

TEST_F(DoubleBlit, TransparentAlternateAndCentred) {
  test_image src(4, 4, coded);
  canvas dst(12, 12);
  ko_img_blit_transparent(&dst.img, &src.img, nullptr, nullptr,
                          KO_IMG_DOUBLE | KO_IMG_ALT_ROWS | KO_IMG_CENTRE);
  // The 8 x 8 doubled picture starts at (2, 2); only its even rows are written.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      // The written rows are 2, 4, 6 and 8, each showing the next source row.
      const bool inside = x >= 2 && x < 10 && y >= 2 && y < 10 && (y - 2) % 2 == 0;
      const uint8_t s = inside ? src.at((x - 2) / 2, (y - 2) / 2) : 0;
      ASSERT_EQ(dst.at(x, y), s ? s : BACK) << x << "," << y;
    }

  test_image big(10, 10, unique);
  canvas small(8, 8);
  ko_img_blit(&small.img, &big.img, nullptr, nullptr, KO_IMG_DOUBLE | KO_IMG_CENTRE);
  // 4 source pixels fit; the source start moves by (10 - 4) / 2.
  EXPECT_EQ(small.at(0, 0), big.at(3, 3));
  EXPECT_EQ(small.at(7, 7), big.at(6, 6));
}

TEST_F(DoubleBlit, ACutAtTheLeftOrTopSkipsHalfAsManySourcePixels) {
  test_image src(10, 10, unique);
  canvas dst(20, 20);
  // Cutting 4 columns and 6 rows of the doubled picture removes 2 and 3 source pixels, so drawing
  // begins at source (2, 3).
  const KO_RECT d{-4, -6, 20, 20};
  ko_img_blit(&dst.img, &src.img, &d, nullptr, KO_IMG_DOUBLE);
  EXPECT_EQ(dst.at(0, 0), src.at(2, 3));
  EXPECT_EQ(dst.at(1, 1), src.at(2, 3));
  EXPECT_EQ(dst.at(2, 0), src.at(3, 3));
  // 16 destination columns remain: 8 source pixels; 14 rows: 7 source rows.
  EXPECT_EQ(dst.at(15, 13), src.at(9, 9));
  EXPECT_EQ(dst.at(16, 0), BACK);
  EXPECT_EQ(dst.at(0, 14), BACK);
  // Only 8 columns and rows remain beyond 12, room for 4 source pixels each way, so the corner
  // (19, 19) shows source (3, 3).
  const KO_RECT right{12, 12, 20, 20};
  canvas dst2(20, 20);
  ko_img_blit_transparent(&dst2.img, &src.img, &right, nullptr, KO_IMG_DOUBLE);
  EXPECT_EQ(dst2.at(12, 12), src.at(0, 0));
  EXPECT_EQ(dst2.at(19, 19), src.at(3, 3));
}

}  // namespace
