// Small drawing helpers beside the back ends: an image drawn pixel by pixel
// through the installed put_pixel slot with index 0 left transparent, a
// position bouncing inside a rectangle, and a bit count of a 16-bit value.
#include <bit>

#include "display/internal/backends.h"

namespace {

// One coordinate one step on; past an edge it stops there and turns back.
void bounce_axis(int32_t* position, int32_t* direction, int32_t low, int32_t high) {
  *position += *direction;
  if (*position < low) {
    *position = low;
    *direction = -*direction;
  } else if (*position >= high) {
    *position = high - 1;
    *direction = -*direction;
  }
}

}  // namespace

void ko_dsp_draw_transparent(const KO_SURFACE_DESC* surface, const KO_DSP_IMAGE* image) {
  if (!surface || !image || !image->pixels || !backend.ko_dsp_backend.put_pixel) return;
  for (int32_t y = 0; y < image->height; ++y) {
    const uint8_t* row = image->pixels + static_cast<int64_t>(y) * image->width;
    for (int32_t x = 0; x < image->width; ++x)
      if (row[x]) backend.ko_dsp_backend.put_pixel(surface, image->x + x, image->y + y, row[x]);
  }
}

void ko_dsp_bounce(KO_DSP_MOTION* motion, const plat::rect* area) {
  if (!motion || !area) return;
  bounce_axis(&motion->x, &motion->dx, area->left, area->right);
  bounce_axis(&motion->y, &motion->dy, area->top, area->bottom);
}

int32_t ko_dsp_count_bits(uint16_t value) { return std::popcount(value); }
