#include "display/internal/backends.h"

#include <cstring>
#include <new>

#include "display/internal/file_state.h"

backend_state backend;

namespace {

// The desktop's static colours: the first and the last ten entries.
constexpr int STATIC_LOW = 10;
constexpr int STATIC_HIGH = 246;

// ---------------------------------------------------------------- clipping

// The part of an image that lies inside the surface. A screen buffer larger
// than the surface (or placed partly outside it) is cut at the edges, so the
// copy never writes outside the locked pixels.
struct clip_span {
  const uint8_t* src;  // first source pixel copied
  uint8_t* dst;        // where it goes
  int32_t columns;     // pixels per row
  int32_t rows;
  int32_t src_stride;
};

bool clip(const KO_SURFACE_DESC* s, const KO_DSP_IMAGE* img, int32_t bytes_pp, clip_span* out) {
  if (!s || !s->bits || !img || !img->pixels || img->width <= 0 || img->height <= 0) return false;
  int64_t x0 = img->x, y0 = img->y;
  int64_t x1 = x0 + img->width, y1 = y0 + img->height;
  int64_t cx0 = x0 < 0 ? 0 : x0, cy0 = y0 < 0 ? 0 : y0;
  int64_t cx1 = x1 > s->width ? s->width : x1;
  int64_t cy1 = y1 > s->height ? s->height : y1;
  if (cx1 <= cx0 || cy1 <= cy0) return false;
  out->src = img->pixels + (cy0 - y0) * img->width + (cx0 - x0);
  out->dst = s->bits + cy0 * s->pitch + cx0 * bytes_pp;
  out->columns = static_cast<int32_t>(cx1 - cx0);
  out->rows = static_cast<int32_t>(cy1 - cy0);
  out->src_stride = img->width;
  return true;
}

bool inside(const KO_SURFACE_DESC* s, int32_t x, int32_t y) {
  return s && s->bits && x >= 0 && y >= 0 && x < s->width && y < s->height;
}

// ---------------------------------------------------------------- copies

template <void (*Row)(uint8_t*, const uint8_t*, int32_t), int32_t Bytes>
void blit(const KO_SURFACE_DESC* s, const KO_DSP_IMAGE* img) {
  clip_span c;
  if (!clip(s, img, Bytes, &c)) return;
  for (int32_t r = 0; r < c.rows; ++r) Row(c.dst + r * s->pitch, c.src + r * c.src_stride, c.columns);
}

template <void (*Row)(uint8_t*, const uint8_t*, int32_t), int32_t Bytes>
void put(const KO_SURFACE_DESC* s, int32_t x, int32_t y, uint8_t index) {
  if (inside(s, x, y)) Row(s->bits + y * s->pitch + x * Bytes, &index, 1);
}

void clear_all(const KO_SURFACE_DESC* s, uint8_t value) {
  if (s && s->bits && s->pitch > 0 && s->height > 0)
    std::memset(s->bits, value, static_cast<size_t>(s->pitch) * s->height);
}

// ---------------------------------------------------------------- palettes of 16, 24 and 32 bits

uint32_t rgb_of(uint8_t r, uint8_t g, uint8_t b) { return r * 65536u + g * 256u + b; }

uint32_t* table32() { return backend.rgb32; }
uint32_t* table24() { return backend.rgb24; }
uint16_t* table16() { return backend.rgb16; }

// The pair of indices a, b: a's pixel, then b's.
template <int32_t Bytes, typename Entry>
uint64_t pair_of(const Entry* table, int32_t a, int32_t b) {
  return uint64_t{table[a]} | uint64_t{table[b]} << (8 * Bytes);
}

template <int32_t Bytes, typename Entry>
void fill_pairs(const Entry* table) {
  for (int32_t b = 0; b < 256; ++b)
    for (int32_t a = 0; a < 256; ++a) backend.rgb_pairs[a + 256 * b] = pair_of<Bytes>(table, a, b);
}

// The 512 pairs that hold one index.
template <int32_t Bytes, typename Entry>
void update_pairs(const Entry* table, int32_t index) {
  for (int32_t k = 0; k < 256; ++k) {
    backend.rgb_pairs[index + 256 * k] = pair_of<Bytes>(table, index, k);
    backend.rgb_pairs[k + 256 * index] = pair_of<Bytes>(table, k, index);
  }
}

// One depth's palette operations: the 256-entry table from the palette's
// colours through Convert, and the pair table after it.
template <typename Entry, Entry* (*Table)(), int32_t Bytes, Entry (*Convert)(uint8_t, uint8_t, uint8_t)>
struct rgb_depth {
  static void set_palette(const uint8_t* rgb) {
    Entry* table = Table();
    for (int i = 0; i < 256; ++i) table[i] = Convert(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    fill_pairs<Bytes>(table);
  }
  static void set_entry(int32_t i, uint8_t r, uint8_t g, uint8_t b) {
    if (i < 0 || i > 255) return;
    Table()[i] = Convert(r, g, b);
    update_pairs<Bytes>(Table(), i);
  }
  // The pair table of this depth, from the table as it stands: a creation
  // keeps the 256 entries it finds.
  static bool make_pairs() {
    if (!backend.rgb_pairs) backend.rgb_pairs.reset(new (std::nothrow) uint64_t[KO_DSP_PAIRS]);
    if (!backend.rgb_pairs) return false;
    fill_pairs<Bytes>(Table());
    return true;
  }
};

using depth32 = rgb_depth<uint32_t, table32, 4, rgb_of>;
using depth24 = rgb_depth<uint32_t, table24, 3, rgb_of>;
using depth16 = rgb_depth<uint16_t, table16, 2, ko_dsp_rgb16_of>;

// ---------------------------------------------------------------- 8-bit palette

// The calls the display binds at its init, and whether the device palette
// exists since the last creation.
struct palette8_state {
  KO_DSP_PALETTE8 palette8_calls = {};
  bool palette8_created = false;
};
palette8_state palette8;

void fill_entry(uint8_t* e, uint8_t r, uint8_t g, uint8_t b, uint8_t flags = plat::PC_NOCOLLAPSE) {
  e[0] = r;
  e[1] = g;
  e[2] = b;
  e[3] = flags;
}

// The device palette is created by the first palette after a display
// creation and updated whole after that.
void apply_palette8(const uint8_t* entries) {
  if (!palette8.palette8_created) {
    if (palette8.palette8_calls.create && palette8.palette8_calls.create(entries)) palette8.palette8_created = true;
  } else if (palette8.palette8_calls.set_entries) {
    palette8.palette8_calls.set_entries(0, 256, entries);
  }
}

void set_palette8(const uint8_t* rgb) {
  uint8_t entries[1024];
  for (int i = 0; i < 256; ++i) fill_entry(entries + 4 * i, rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
  apply_palette8(entries);
}

void set_entry8(int32_t i, uint8_t r, uint8_t g, uint8_t b) {
  if (!palette8.palette8_created || i < 0 || i > 255 || !palette8.palette8_calls.set_entries) return;
  uint8_t e[4];
  fill_entry(e, r, g, b);
  palette8.palette8_calls.set_entries(i, 1, e);
}

// Installs one of the depths with a table; without a pair table nothing is
// installed.
template <typename Depth, void (*Row)(uint8_t*, const uint8_t*, int32_t), int32_t Bytes>
int install_rgb() {
  if (!Depth::make_pairs()) return 0;
  backend.ko_dsp_backend = {put<Row, Bytes>, clear_all, blit<Row, Bytes>, Depth::set_palette, Depth::set_entry};
  return 1;
}

}  // namespace

void ko_dsp_mask_shift(uint16_t mask, int16_t* shift, uint8_t* bits) {
  int zeros = 0, ones = 0;
  for (uint32_t m = mask; m; m >>= 1) {
    if (m & 1) ++ones;
    else ++zeros;
  }
  *bits = static_cast<uint8_t>(ones);
  *shift = static_cast<int16_t>(zeros - (8 - ones));
}

uint16_t ko_dsp_rgb16_of(uint8_t r, uint8_t g, uint8_t b) {
  const uint8_t c[3] = {r, g, b};
  uint32_t pixel = 0;
  for (int k = 0; k < 3; ++k) {
    uint8_t n = backend.ko_dsp_channel_bits[k];
    uint32_t kept = n >= 8 ? c[k] : (c[k] & ((0xFFu << (8 - n)) & 0xFFu));
    int16_t sh = backend.ko_dsp_channel_shift[k];
    pixel += sh >= 0 ? (kept << sh) : (kept >> -sh);
  }
  return static_cast<uint16_t>(pixel);
}

int ko_dsp_backend_install(int32_t bpp, uint32_t red_mask, uint32_t green_mask, uint32_t blue_mask) {
  switch (bpp) {
    case 8:
      backend.rgb_pairs.reset();
      backend.ko_dsp_backend = {put<ko_dsp_row8, 1>, clear_all, blit<ko_dsp_row8, 1>, set_palette8, set_entry8};
      return 1;
    case 16: {
      const uint32_t masks[3] = {red_mask, green_mask, blue_mask};
      for (int k = 0; k < 3; ++k)
        ko_dsp_mask_shift(static_cast<uint16_t>(masks[k]), &backend.ko_dsp_channel_shift[k],
                          &backend.ko_dsp_channel_bits[k]);
      return install_rgb<depth16, ko_dsp_row16, 2>();
    }
    case 24:
      return install_rgb<depth24, ko_dsp_row24, 3>();
    case 32:
      return install_rgb<depth32, ko_dsp_row32, 4>();
    default:
      return 0;
  }
}

void ko_dsp_set_palette8_static(const uint8_t* rgb) {
  uint8_t entries[1024];
  for (int i = 0; i < 256; ++i) {
    uint8_t* e = entries + 4 * i;
    if (i < STATIC_LOW || i >= STATIC_HIGH) fill_entry(e, static_cast<uint8_t>(i), 0, 0, plat::PC_EXPLICIT);
    else fill_entry(e, rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
  }
  apply_palette8(entries);
}

void ko_dsp_palette8_bind(const KO_DSP_PALETTE8* calls) {
  palette8.palette8_calls = calls ? *calls : KO_DSP_PALETTE8{};
}
void ko_dsp_palette8_reset() { palette8.palette8_created = false; }
int ko_dsp_palette8_exists() { return palette8.palette8_created ? 1 : 0; }
void palette8_reset_state() { palette8 = {}; }
