// Palettes: loading the 768 bytes at the end of a picture file, applying a
// palette or one entry to the display, and one fade step toward a colour or
// toward another palette.
#include <cstdio>
#include <cstring>

#include "core/ko_io.h"
#include "core/ko_mem.h"
#include "display/internal/backends.h"
#include "display/internal/dsp_state.h"
#include "display/ko_dsp.h"

namespace {

constexpr long PALETTE_BYTES = 768;

// One channel one step toward its target; computed in int so that a large
// step never wraps around a byte.
uint8_t toward(uint8_t value, uint8_t target, uint8_t step) {
  int v = value, t = target;
  if (v > t) return static_cast<uint8_t>(v - step > t ? v - step : t);
  if (v < t) return static_cast<uint8_t>(v + step < t ? v + step : t);
  return value;
}

// One entry one step toward its target; true when it differed before the step.
bool fade_entry(uint8_t* entry, const uint8_t* target, uint8_t step) {
  const bool differed = entry[0] != target[0] || entry[1] != target[1] || entry[2] != target[2];
  for (int c = 0; c < 3; ++c) entry[c] = toward(entry[c], target[c], step);
  return differed;
}

// The end of a fade range, cut at the last entry.
int range_end(uint8_t first, uint8_t count) { return first + count > 256 ? 256 : first + count; }

}  // namespace

KO_PALETTE* ko_pal_load_pcx(const char* name) {
  KO_FILE* file = ko_io_fopen(name, "rb");
  if (!file) return nullptr;
  KO_PALETTE* palette = nullptr;
  // A file shorter than a palette has none: refuse it rather than read
  // whatever lies before its start.
  if (ko_io_fseek(file, 0, SEEK_END) == 0 && ko_io_ftell(file) >= PALETTE_BYTES &&
      ko_io_fseek(file, -PALETTE_BYTES, SEEK_END) == 0) {
    palette = static_cast<KO_PALETTE*>(ko_mem_malloc(PALETTE_BYTES));
    if (palette && ko_io_fread(palette->rgb, 1, PALETTE_BYTES, file) != PALETTE_BYTES) {
      ko_mem_free(palette);
      palette = nullptr;
    }
  }
  ko_io_fclose(file);
  return palette;
}

void ko_pal_free(KO_PALETTE* palette) {
  if (palette) ko_mem_free(palette);
}

void ko_pal_set(const KO_PALETTE* palette) {
  if (!palette) return;
  std::memcpy(dsp_screen.display_palette, palette->rgb, sizeof dsp_screen.display_palette);
  if (backend.ko_dsp_backend.set_palette) backend.ko_dsp_backend.set_palette(dsp_screen.display_palette);
  dsp.palette_set = 1;
}

void ko_pal_set_entry(int32_t index, uint8_t r, uint8_t g, uint8_t b) {
  if (index < 0 || index > 255) return;
  uint8_t* e = dsp_screen.display_palette + 3 * index;
  e[0] = r;
  e[1] = g;
  e[2] = b;
  if (backend.ko_dsp_backend.set_entry) backend.ko_dsp_backend.set_entry(index, r, g, b);
}

int32_t ko_pal_fade_step(KO_PALETTE* palette, uint8_t first, uint8_t count, const uint8_t* colour, uint8_t step) {
  if (!palette || !colour) return 0;
  int32_t differed = 0;
  for (int i = first, end = range_end(first, count); i < end; ++i)
    differed += fade_entry(palette->rgb[i], colour, step);
  return differed;
}

int32_t ko_pal_fade_to(KO_PALETTE* palette, const KO_PALETTE* target, uint8_t first, uint8_t count, uint8_t step) {
  if (!palette || !target) return 0;
  int32_t differed = 0;
  for (int i = first, end = range_end(first, count); i < end; ++i)
    differed += fade_entry(palette->rgb[i], target->rgb[i], step);
  return differed;
}
