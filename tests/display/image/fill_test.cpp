/*
 * Checks filling a rectangle and finding the box around non-zero pixels. Images start as zeros, so
 * a few pixels set by hand decide the expected box, and rectangles reaching past an edge show how
 * the area is cut. The last test checks that the box and two spans derived from it are stored in
 * the image record itself.
 */
#include <gtest/gtest.h>

#include "display/image/ko_img.h"
#include "tests/display/image/image_fixture.h"

namespace {

using Fill = image_test;
using OpaqueBounds = image_test;
using StoreBounds = image_test;

TEST_F(Fill, FillsTheRectangleCutToTheImage) {
  const struct {
    KO_RECT r;
    int x0, y0, x1, y1;  // filled area, end exclusive; x1 = x0 for none
  } cases[] = {
      {{2, 3, 4, 2}, 2, 3, 6, 5},     {{-3, -3, 5, 5}, 0, 0, 2, 2},
      {{8, 8, 10, 10}, 8, 8, 10, 10}, {{10, 0, 5, 5}, 0, 0, 0, 0},
      {{11, 0, 5, 5}, 0, 0, 0, 0},    {{-5, 0, 5, 5}, 0, 0, 0, 0},
      {{0, 0, 0, 5}, 0, 0, 0, 0},     {{-100, -100, 300, 300}, 0, 0, 10, 10},
  };
  for (const auto& c : cases) {
    test_image img(10, 10);
    ko_img_fill(&img.img, &c.r, 7);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const bool in = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
        ASSERT_EQ(img.at(x, y), in ? 7 : 0) << c.r.x << "," << c.r.y << " at " << x << "," << y;
      }
  }
  test_image img(3, 2);
  ko_img_fill(&img.img, nullptr, 9);
  EXPECT_EQ(img.row(1), std::vector<uint8_t>(3, 9));
  // A null image must be accepted and do nothing.
  ko_img_fill(nullptr, nullptr, 9);
}

TEST_F(OpaqueBounds, BoxesTheNonZeroPixels) {
  test_image diag(8, 8);
  for (int i = 2; i < 6; ++i) diag.at(i, i) = 1;
  KO_RECT box;
  ASSERT_EQ(ko_img_opaque_bounds(&diag.img, &box, nullptr), 1);
  EXPECT_EQ(box.x, 2);
  EXPECT_EQ(box.y, 2);
  EXPECT_EQ(box.w, 4);
  EXPECT_EQ(box.h, 4);

  const KO_RECT part{0, 0, 4, 8};  // only (2,2) and (3,3) inside
  ASSERT_EQ(ko_img_opaque_bounds(&diag.img, &box, &part), 1);
  EXPECT_EQ(box.w, 2);
  EXPECT_EQ(box.h, 2);

  // An image of zeros alone reports its whole area and still succeeds; only an area outside the
  // image or a null argument returns 0.
  test_image empty(5, 3);
  ASSERT_EQ(ko_img_opaque_bounds(&empty.img, &box, nullptr), 1);
  EXPECT_EQ(box.x, 0);
  EXPECT_EQ(box.w, 5);
  EXPECT_EQ(box.h, 3);

  const KO_RECT outside{9, 0, 2, 2};
  EXPECT_EQ(ko_img_opaque_bounds(&diag.img, &box, &outside), 0);
  EXPECT_EQ(box.w, 0);
  EXPECT_EQ(ko_img_opaque_bounds(&diag.img, nullptr, nullptr), 0);
  EXPECT_EQ(ko_img_opaque_bounds(nullptr, &box, nullptr), 0);
}

TEST_F(StoreBounds, StoresTheBoxAndBothSpans) {
  test_image img(10, 6);
  img.at(3, 1) = 4;
  img.at(5, 4) = 4;
  ASSERT_EQ(ko_img_store_bounds(&img.img, nullptr), 1);
  const KO_RECT& b = img.img.bounds;
  // The pixels at (3, 1) and (5, 4) are both included: width 5 - 3 + 1 = 3, height 4 - 1 + 1 = 4.
  EXPECT_EQ(b.x, 3);
  EXPECT_EQ(b.y, 1);
  EXPECT_EQ(b.w, 3);
  EXPECT_EQ(b.h, 4);
  // hspan keeps the box's columns over the full image height, and vspan keeps its rows over the
  // full width.
  EXPECT_EQ(img.img.hspan.x, 3);
  EXPECT_EQ(img.img.hspan.y, 0);
  EXPECT_EQ(img.img.hspan.w, 3);
  EXPECT_EQ(img.img.hspan.h, 6);
  EXPECT_EQ(img.img.vspan.x, 0);
  EXPECT_EQ(img.img.vspan.y, 1);
  EXPECT_EQ(img.img.vspan.w, 10);
  EXPECT_EQ(img.img.vspan.h, 4);
  const KO_RECT outside{0, 7, 2, 2};
  EXPECT_EQ(ko_img_store_bounds(&img.img, &outside), 0);
}

}  // namespace
