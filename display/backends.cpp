#include "display/internal/backends.h"

#include <cstring>

KO_DSP_BACKEND ko_dsp_backend = {};
uint32_t rgb32[256];
uint32_t rgb24[256];
uint16_t rgb16[256];
uint8_t ko_dsp_channel_bits[3];
int16_t ko_dsp_channel_shift[3];

namespace {

// Palette entry flag of the device palette: keep the colour out of the
// system's colour matching.
constexpr uint8_t PC_NOCOLLAPSE = 0x04;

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

// ---------------------------------------------------------------- rows per depth

// One table lookup per pixel, stored unaligned (the pitch may be anything).
template <typename Pixel, const Pixel* Table>
void row_lookup(uint8_t* dst, const uint8_t* src, int32_t n) {
  for (int32_t i = 0; i < n; ++i) std::memcpy(dst + sizeof(Pixel) * i, &Table[src[i]], sizeof(Pixel));
}

void row32(uint8_t* dst, const uint8_t* src, int32_t n) { row_lookup<uint32_t, rgb32>(dst, src, n); }
void row16(uint8_t* dst, const uint8_t* src, int32_t n) { row_lookup<uint16_t, rgb16>(dst, src, n); }

// Three bytes per pixel, lowest first (B, G, R in memory). Four pixels are
// packed into three words; the tail goes byte by byte so that nothing past
// the row's last pixel is touched.
void row24(uint8_t* dst, const uint8_t* src, int32_t n) {
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    uint32_t s4;
    std::memcpy(&s4, src + i, 4);
    uint32_t a = rgb24[s4 & 0xFF] & 0xFFFFFF, b = rgb24[(s4 >> 8) & 0xFF] & 0xFFFFFF;
    uint32_t c = rgb24[(s4 >> 16) & 0xFF] & 0xFFFFFF, d = rgb24[s4 >> 24] & 0xFFFFFF;
    uint32_t w[3] = {a | (b << 24), (b >> 8) | (c << 16), (c >> 16) | (d << 8)};
    std::memcpy(dst + 3 * i, w, 12);
  }
  for (; i < n; ++i) {
    uint32_t v = rgb24[src[i]];
    dst[3 * i] = static_cast<uint8_t>(v);
    dst[3 * i + 1] = static_cast<uint8_t>(v >> 8);
    dst[3 * i + 2] = static_cast<uint8_t>(v >> 16);
  }
}

void row8(uint8_t* dst, const uint8_t* src, int32_t n) { std::memcpy(dst, src, n); }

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

uint32_t rgb_of(const uint8_t* p) { return p[0] * 65536u + p[1] * 256u + p[2]; }

void set_palette32(const uint8_t* rgb) {
  for (int i = 0; i < 256; ++i) rgb32[i] = rgb_of(rgb + 3 * i);
}
void set_entry32(int32_t i, uint8_t r, uint8_t g, uint8_t b) {
  if (i >= 0 && i < 256) rgb32[i] = r * 65536u + g * 256u + b;
}
void set_palette24(const uint8_t* rgb) {
  for (int i = 0; i < 256; ++i) rgb24[i] = rgb_of(rgb + 3 * i);
}
void set_entry24(int32_t i, uint8_t r, uint8_t g, uint8_t b) {
  if (i >= 0 && i < 256) rgb24[i] = r * 65536u + g * 256u + b;
}
void set_palette16(const uint8_t* rgb) {
  for (int i = 0; i < 256; ++i) rgb16[i] = ko_dsp_rgb16_of(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
}
void set_entry16(int32_t i, uint8_t r, uint8_t g, uint8_t b) {
  if (i >= 0 && i < 256) rgb16[i] = ko_dsp_rgb16_of(r, g, b);
}

// ---------------------------------------------------------------- 8-bit palette

KO_DSP_PALETTE8 palette8_calls = {};
bool palette8_created = false;

void fill_entry(uint8_t* e, uint8_t r, uint8_t g, uint8_t b) {
  e[0] = r;
  e[1] = g;
  e[2] = b;
  e[3] = PC_NOCOLLAPSE;
}

void set_palette8(const uint8_t* rgb) {
  uint8_t entries[1024];
  for (int i = 0; i < 256; ++i) fill_entry(entries + 4 * i, rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
  if (!palette8_created) {
    if (palette8_calls.create && palette8_calls.create(entries)) palette8_created = true;
  } else if (palette8_calls.set_entries) {
    palette8_calls.set_entries(0, 256, entries);
  }
}

void set_entry8(int32_t i, uint8_t r, uint8_t g, uint8_t b) {
  if (!palette8_created || i < 0 || i > 255 || !palette8_calls.set_entries) return;
  uint8_t e[4];
  fill_entry(e, r, g, b);
  palette8_calls.set_entries(i, 1, e);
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
    uint8_t n = ko_dsp_channel_bits[k];
    uint32_t kept = n >= 8 ? c[k] : (c[k] & ((0xFFu << (8 - n)) & 0xFFu));
    int16_t sh = ko_dsp_channel_shift[k];
    pixel += sh >= 0 ? (kept << sh) : (kept >> -sh);
  }
  return static_cast<uint16_t>(pixel);
}

int ko_dsp_backend_install(int32_t bpp, uint32_t red_mask, uint32_t green_mask, uint32_t blue_mask) {
  switch (bpp) {
    case 8:
      ko_dsp_backend = {put<row8, 1>, clear_all, blit<row8, 1>, set_palette8, set_entry8};
      return 1;
    case 16: {
      const uint32_t masks[3] = {red_mask, green_mask, blue_mask};
      for (int k = 0; k < 3; ++k)
        ko_dsp_mask_shift(static_cast<uint16_t>(masks[k]), &ko_dsp_channel_shift[k], &ko_dsp_channel_bits[k]);
      ko_dsp_backend = {put<row16, 2>, clear_all, blit<row16, 2>, set_palette16, set_entry16};
      return 1;
    }
    case 24:
      ko_dsp_backend = {put<row24, 3>, clear_all, blit<row24, 3>, set_palette24, set_entry24};
      return 1;
    case 32:
      ko_dsp_backend = {put<row32, 4>, clear_all, blit<row32, 4>, set_palette32, set_entry32};
      return 1;
    default:
      return 0;
  }
}

void ko_dsp_palette8_bind(const KO_DSP_PALETTE8* calls) { palette8_calls = calls ? *calls : KO_DSP_PALETTE8{}; }
void ko_dsp_palette8_reset() { palette8_created = false; }
int ko_dsp_palette8_exists() { return palette8_created ? 1 : 0; }
