// Rectangle fills and the bounding box of an image's non-zero pixels.
#include <cstring>

#include "display/image/ko_img.h"

namespace {

// The rectangle (null = whole image) cut to the image; false when it lies
// wholly outside. r holds x, y, w, h.
bool clip_to_image(const PCX_BITMAP* image, const KO_RECT* rect, int32_t r[4]) {
  if (!rect) {
    r[0] = r[1] = 0;
    r[2] = image->width;
    r[3] = image->height;
    return true;
  }
  r[0] = rect->x;
  r[1] = rect->y;
  r[2] = rect->w;
  r[3] = rect->h;
  if (r[0] > image->width || r[0] + r[2] <= 0 || r[1] > image->height || r[1] + r[3] <= 0)
    return false;
  for (int axis = 0; axis < 2; ++axis) {
    const int32_t limit = axis == 0 ? image->width : image->height;
    int32_t& start = r[axis];
    int32_t& size = r[axis + 2];
    // While start is still negative, the size left here includes the hidden part, which the next
    // step takes off: start -4, size 20 and limit 8 give 12, then 8.
    if (start + size > limit) size = limit - start;
    if (start < 0) {
      size += start;
      start = 0;
    }
  }
  return true;
}

}  // namespace

void ko_img_fill(PCX_BITMAP* image, const KO_RECT* rect, uint8_t colour) {
  if (!image || !image->pixels) return;
  int32_t r[4];
  // The width test keeps a negative width from becoming a huge size_t in memset; a height of 0 or
  // less only makes the loop empty.
  if (!clip_to_image(image, rect, r) || r[2] <= 0) return;
  for (int32_t y = r[1]; y < r[1] + r[3]; ++y)
    std::memset(image->pixels + y * int32_t(image->width) + r[0], colour, size_t(r[2]));
}

int ko_img_opaque_bounds(const PCX_BITMAP* image, KO_RECT* out, const KO_RECT* rect) {
  if (!out) return 0;
  *out = {0, 0, 0, 0};
  if (!image || !image->pixels) return 0;
  int32_t r[4];
  if (!clip_to_image(image, rect, r)) return 0;
  // right stays -1 until a non-zero pixel is found, which is how an area without one is
  // recognised.
  int32_t left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
  for (int32_t y = r[1]; y < r[1] + r[3]; ++y) {
    const uint8_t* row = image->pixels + y * int32_t(image->width);
    for (int32_t x = r[0]; x < r[0] + r[2]; ++x) {
      if (!row[x]) continue;
      if (x < left) left = x;
      if (x > right) right = x;
      if (y < top) top = y;
      bottom = y;
    }
  }
  // An area holding only index 0 yields the whole image, even when rect named a smaller part, and
  // still counts as success.
  if (right < 0) {
    *out = {0, 0, image->width, image->height};
    return 1;
  }
  *out = {int16_t(left), int16_t(top), int16_t(right - left + 1), int16_t(bottom - top + 1)};
  return 1;
}

int ko_img_store_bounds(PCX_BITMAP* image, const KO_RECT* rect) {
  if (!image) return 0;
  if (!ko_img_opaque_bounds(image, &image->bounds, rect)) return 0;
  // Bounds {3, 5, 10, 4} in a 64 x 32 image give hspan {3, 0, 10, 32} and vspan {0, 5, 64, 4}.
  image->hspan = {image->bounds.x, 0, image->bounds.w, image->height};
  image->vspan = {0, image->bounds.y, image->width, image->bounds.h};
  return 1;
}
