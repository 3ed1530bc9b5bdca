/*
 * Keeps one loaded picture and a scaled copy of it in backdrop, and copies a part of that copy,
 * chosen by the camera position, into the render target. load_background must come before
 * resize_background, and drawing does nothing until a resized copy exists. The original is kept,
 * so each resize starts from it rather than from an earlier scaling.
 */
#include "engine/background.h"

#include <cstring>
#include <vector>

#include "engine/engine_error.h"
#include "engine/internal/background_state.h"
#include "engine/view.h"
#include "engine/world.h"

background_state backdrop;

namespace {

// Scales beyond this many percent would make the resized picture huge.
constexpr int64_t MAX_RESIZED_PIXELS = 64 * 1024 * 1024;

int32_t clamp_offset(double v, int32_t high) {
  // Written as a negated test so that a NaN also gives 0.
  if (!(v > 0.0)) return 0;
  if (v > high) return high;
  return static_cast<int32_t>(v);
}

// Nearest-neighbour scaling in 16.16 fixed point. Every row takes the same
// source columns; a row that takes the same source row as the one above is
// a copy of it.
void scale_picture(const pcx_picture& src, uint8_t* pixels, int32_t height, int32_t width) {
  // Doubling a width of 320 gives a step of 32768, half a pixel, so the columns read are 0, 0, 1,
  // 1 and so on. Steps round down, so the last index stays inside the source.
  const int64_t xstep = (int64_t(src.width) * 65536) / width;
  const int64_t ystep = (int64_t(src.height) * 65536) / height;
  std::vector<int32_t> columns(static_cast<size_t>(width));
  for (int32_t c = 0; c < width; ++c) columns[c] = static_cast<int32_t>((c * xstep) >> 16);
  int64_t previous_row = -1;
  for (int32_t r = 0; r < height; ++r) {
    const int64_t source_row = (r * ystep) >> 16;
    uint8_t* out = pixels + int64_t(r) * width;
    if (source_row == previous_row) {
      std::memcpy(out, out - width, static_cast<size_t>(width));
      continue;
    }
    const uint8_t* in = src.pixels + source_row * src.width;
    for (int32_t c = 0; c < width; ++c) out[c] = in[columns[c]];
    previous_row = source_row;
  }
}

}  // namespace

void load_background(const char* file_name) {
  // Another name is ignored while a picture is loaded; free_background must come first.
  if (backdrop.background_picture.loaded) return;
  load_pcx(file_name, 236, 10, 10, &backdrop.background_picture.picture);
  backdrop.background_picture.loaded = 1;
}

void resize_background(int32_t height, int32_t width) {
  if (!backdrop.background_picture.loaded) return;
  free_resized_background();
  if (height < 1 || width < 1) return;
  // The product is taken in 64 bits, and the limit keeps the 32-bit one passed to alloc_tagged
  // from overflowing.
  if (int64_t(height) * width > MAX_RESIZED_PIXELS) engine_fatal(0, "Not enough memory for background");
  auto* pixels = static_cast<uint8_t*>(alloc_tagged(height * width, "background data in resize background"));
  if (!pixels) engine_fatal(0, "Not enough memory for background");
  scale_picture(backdrop.background_picture.picture, pixels, height, width);
  backdrop.background_resized.pixels = pixels;
  backdrop.background_resized.width = width;
  backdrop.background_resized.height = height;
  backdrop.background_resized.allocated = 1;
}

void draw_background(double x, double y) {
  if (!backdrop.background_resized.allocated || !view.render_target) return;
  const int32_t bw = backdrop.background_resized.width;
  const int32_t bh = backdrop.background_resized.height;
  const int32_t vw = view.view_max_x + 1;
  const int32_t vh = view.view_max_y + 1;
  const double inverse_w = 1.0 / (double(settings.world_columns) * settings.cell_size);
  // A picture smaller than the view (a scale below 100) fills what it covers.
  const int32_t cols = bw < vw ? bw : vw;
  const int32_t rows = bh < vh ? bh : vh;
  // With a picture 1280 wide, a view of 640 and x halfway across the world, this is 0.5 * 639, so
  // column 319.
  const int32_t left = clamp_offset(x * inverse_w * (bw - 1 - vw), bw - cols);
  // At y = 0 the view is centred vertically, and a larger y moves it up: heights 600 and 480 start
  // at row 60.
  const int32_t top = clamp_offset((bh - vh) / 2 - y * inverse_w * (bh - vh), bh - rows);
  for (int32_t r = 0; r < rows; ++r) {
    std::memcpy(view.render_target + int64_t(r) * vw,
                backdrop.background_resized.pixels + int64_t(top + r) * bw + left,
                static_cast<size_t>(cols));
  }
}

void free_resized_background() {
  if (!backdrop.background_resized.allocated) return;
  free_checked(backdrop.background_resized.pixels);
  // Clearing the record also clears its flag, so a second call frees nothing.
  backdrop.background_resized = {};
}

void free_background() {
  free_resized_background();
  if (!backdrop.background_picture.loaded) return;
  free_checked(backdrop.background_picture.picture.pixels);
  backdrop.background_picture = {};
}
