// Palettes: loading the 768 bytes at the end of a picture file, applying a
// palette to the display, and one fade step toward a colour.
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
  std::memcpy(display_palette, palette->rgb, sizeof display_palette);
  if (ko_dsp_backend.set_palette) ko_dsp_backend.set_palette(display_palette);
  palette_set = 1;
}

int32_t ko_pal_fade_step(KO_PALETTE* palette, uint8_t first, uint8_t count, const uint8_t* colour, uint8_t step) {
  if (!palette || !colour) return 0;
  int32_t differed = 0;
  int end = first + count > 256 ? 256 : first + count;
  for (int i = first; i < end; ++i) {
    uint8_t* e = palette->rgb[i];
    if (e[0] != colour[0] || e[1] != colour[1] || e[2] != colour[2]) ++differed;
    for (int c = 0; c < 3; ++c) e[c] = toward(e[c], colour[c], step);
  }
  return differed;
}
