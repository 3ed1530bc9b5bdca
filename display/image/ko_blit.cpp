// Opaque and transparent blits between image records: plain copy (optionally
// centred), double size and stretch, all in integer arithmetic.
#include <algorithm>
#include <cstring>

#include "display/image/image_hooks.h"
#include "display/image/ko_img.h"

namespace {

struct box {
  int32_t x, y, w, h;
};

box whole(const PCX_BITMAP* image) { return {0, 0, image->width, image->height}; }

// A null rectangle stands for the whole image.
box take(const KO_RECT* rect, const PCX_BITMAP* image) {
  return rect ? box{rect->x, rect->y, rect->w, rect->h} : whole(image);
}

// One axis of the source rectangle cut to the source image.
void clip_source_axis(int32_t& start, int32_t& size, int32_t limit) {
  // Start -3 and size 10 become 0 and 7. A size of 0 or less means nothing is left, which setup
  // rejects.
  if (start < 0) {
    size += start;
    start = 0;
  }
  if (start + size > limit) size = limit - start;
}

// Takes both rectangles; false when nothing can be drawn.
bool setup(PCX_BITMAP* dest, const PCX_BITMAP* source, const KO_RECT* dest_rect,
           const KO_RECT* source_rect, box& d, box& s) {
  if (!dest || !source || !dest->pixels || !source->pixels) return false;
  d = take(dest_rect, dest);
  s = take(source_rect, source);
  if (d.w <= 0 || d.h <= 0) return false;
  // A start exactly on the right or bottom edge still passes; the later cut leaves a size of 0 or
  // less and nothing is drawn.
  if (d.x > dest->width || d.y > dest->height || d.x + d.w <= 0 || d.y + d.h <= 0) return false;
  // Only the source shrinks here, not the destination, so a stretch is computed from what is left
  // of the source.
  clip_source_axis(s.x, s.w, source->width);
  clip_source_axis(s.y, s.h, source->height);
  return s.w > 0 && s.h > 0;
}

void put_row(uint8_t* out, const uint8_t* in, int32_t n, bool transparent) {
  if (!transparent) {
    std::memcpy(out, in, size_t(n));
    return;
  }
  for (int32_t i = 0; i < n; ++i)
    if (in[i]) out[i] = in[i];
}

uint8_t* dest_row(PCX_BITMAP* dest, int32_t x, int32_t y) {
  return dest->pixels + y * int32_t(dest->width) + x;
}

const uint8_t* source_row(const PCX_BITMAP* source, int32_t x, int32_t y) {
  return source->pixels + y * int32_t(source->width) + x;
}

// ---------------------------------------------------------------- plain copy

void centre_axis(int32_t& s_start, int32_t s_size, int32_t& d_start, int32_t d_size) {
  // Source 10 over destination 6 moves the source start by 2; source 6 over destination 10 moves
  // the destination start by 2. The sizes stay as they are, and the caller copies the smaller one.
  if (s_size > d_size)
    s_start += (s_size - d_size) / 2;
  else
    d_start += (d_size - s_size) / 2;
}

// A cut at the left or top moves the source start by the same amount.
void clip_plain_axis(int32_t& d_start, int32_t& d_size, int32_t& s_start, int32_t& s_size,
                     int32_t limit) {
  // d_start is negative, so subtracting it advances the source: d_start -4 with both sizes 10
  // moves the source start on by 4 and leaves both sizes 6.
  if (d_start < 0) {
    s_start -= d_start;
    s_size += d_start;
    d_size += d_start;
    d_start = 0;
  }
  if (d_start + d_size > limit) d_size = limit - d_start;
}

void plain(PCX_BITMAP* dest, const PCX_BITMAP* source, box d, box s, uint8_t flags,
           bool transparent) {
  if (flags & KO_IMG_CENTRE) {
    centre_axis(s.x, s.w, d.x, d.w);
    centre_axis(s.y, s.h, d.y, d.h);
  }
  clip_plain_axis(d.x, d.w, s.x, s.w, dest->width);
  clip_plain_axis(d.y, d.h, s.y, s.h, dest->height);
  const int32_t n = std::min(s.w, d.w);
  const int32_t m = std::min(s.h, d.h);
  for (int32_t j = 0; j < m && n > 0; ++j)
    put_row(dest_row(dest, d.x, d.y + j), source_row(source, s.x, s.y + j), n, transparent);
}

// ---------------------------------------------------------------- double size

// A cut of n destination pixels removes n / 2 source pixels.
void clip_double_axis(int32_t& d_start, int32_t& d_size, int32_t& s_start, int32_t& s_size,
                      int32_t limit) {
  if (d_start < 0) {
    const int32_t cut = -d_start;
    s_start += cut / 2;
    s_size -= cut / 2;
    d_size -= cut;
    d_start = 0;
  }
  if (d_start + d_size > limit) d_size = limit - d_start;
}

void centre_double_axis(int32_t& s_start, int32_t s_size, int32_t& d_start, int32_t d_size) {
  // The comparison is made at doubled size: source 30 in 40 columns skips (30 - 20) / 2 = 5 source
  // pixels, while source 10 in 40 columns moves the destination by (40 - 20) / 2 = 10.
  if (2 * s_size > d_size)
    s_start += (s_size - d_size / 2) / 2;
  else
    d_start += (d_size - 2 * s_size) / 2;
}

void double_row(uint8_t* out, const uint8_t* in, int32_t n) {
  for (int32_t i = 0; i < n; ++i) out[2 * i] = out[2 * i + 1] = in[i];
}

void doubled(PCX_BITMAP* dest, const PCX_BITMAP* source, box d, box s, uint8_t flags,
             bool transparent) {
  clip_double_axis(d.x, d.w, s.x, s.w, dest->width);
  clip_double_axis(d.y, d.h, s.y, s.h, dest->height);
  if (flags & KO_IMG_CENTRE) {
    centre_double_axis(s.x, s.w, d.x, d.w);
    centre_double_axis(s.y, s.h, d.y, d.h);
  }
  // Only whole pairs are drawn: 15 remaining columns take 7 source pixels and the last column
  // stays untouched. The same bound on m keeps the second row of each pair inside the image.
  const int32_t n = std::min(s.w, d.w / 2);
  const int32_t m = std::min(s.h, d.h / 2);
  if (n <= 0 || m <= 0) return;
  uint8_t* line = transparent ? image_hook().line_buffer(2 * n) : nullptr;
  if (transparent && !line) return;
  const bool both_rows = !(flags & KO_IMG_ALT_ROWS);
  for (int32_t j = 0; j < m; ++j) {
    const uint8_t* in = source_row(source, s.x, s.y + j);
    uint8_t* first = dest_row(dest, d.x, d.y + 2 * j);
    uint8_t* second = dest_row(dest, d.x, d.y + 2 * j + 1);
    if (transparent) {
      // The row is doubled in the line buffer first, since doubling straight into the destination
      // would also write the index 0 pixels.
      double_row(line, in, n);
      put_row(first, line, 2 * n, true);
      if (both_rows) put_row(second, line, 2 * n, true);
    } else {
      double_row(first, in, n);
      if (both_rows) std::memcpy(second, first, size_t(2 * n));
    }
  }
}

// ---------------------------------------------------------------- stretch

// The destination cut to the image, the source shrunk in proportion.
bool clip_stretch_axis(int32_t& d_start, int32_t& d_size, int32_t& s_start, int32_t& s_size,
                       int32_t limit) {
  // The far side is cut first, and cut still counts what is hidden before 0. With d_start -10,
  // d_size 40, s_size 20 and limit 20 this leaves d_size 30 and s_size 15; the near cut then
  // leaves 20 and 10 and moves the source start on by 5.
  if (d_start + d_size > limit) {
    const int32_t cut = limit - d_start;
    if (cut <= 0) return false;
    s_size = int32_t(int64_t(s_size) * cut / d_size);
    d_size = cut;
  }
  if (d_start < 0) {
    const int32_t cut = d_size + d_start;
    if (cut <= 0) return false;
    const int32_t kept = int32_t(int64_t(s_size) * cut / d_size);
    s_start += s_size - kept;
    s_size = kept;
    d_size = cut;
    d_start = 0;
  }
  // The proportion rounds down, so a narrow visible strip can be left without source: 2 source
  // pixels over 40, with 10 visible, give 0.
  return s_size > 0 && d_size > 0;
}

// Scales one source row over up to width destination pixels; returns the
// number written (fewer when the source runs out first).
int32_t scale_row(uint8_t* out, int32_t width, const uint8_t* in, int32_t count, int64_t step) {
  // acc is a balance in 65536ths of a source pixel: a source pixel takes off 65536 and each pixel
  // written adds step. Four pixels into two have step 131072, so pixels 0 and 2 are written; two
  // into four have step 32768, so each is written twice.
  int64_t acc = 0;
  int32_t x = 0;
  for (int32_t i = 0; i < count && x < width; ++i) {
    acc -= 65536;
    while (acc < 0 && x < width) {
      out[x++] = in[i];
      acc += step;
    }
  }
  return x;
}

void stretched(PCX_BITMAP* dest, const PCX_BITMAP* source, box d, box s, uint8_t flags,
               bool transparent) {
  if (!clip_stretch_axis(d.x, d.w, s.x, s.w, dest->width)) return;
  if (!clip_stretch_axis(d.y, d.h, s.y, s.h, dest->height)) return;
  const int64_t vstep = int64_t(s.h) * 65536 / d.h;
  // Uniform scaling uses the vertical ratio for the columns too: a 10 x 10 source in a 40 x 20
  // rectangle has step 32768 and fills only 20 columns.
  const int64_t hstep = (flags & KO_IMG_UNIFORM) ? vstep : int64_t(s.w) * 65536 / d.w;
  uint8_t* line = transparent ? image_hook().line_buffer(d.w) : nullptr;
  if (transparent && !line) return;
  int64_t acc = 0;
  int32_t y = 0;
  for (int32_t j = 0; j < s.h && y < d.h; ++j) {
    acc -= 65536;
    if (acc >= 0) continue;  // reduction: this source row is passed over
    const uint8_t* in = source_row(source, s.x, s.y + j);
    const uint8_t* built = nullptr;
    int32_t written = 0;
    // The first destination row of a source row, then its repeats.
    while (acc < 0 && y < d.h) {
      // With KO_IMG_ALT_ROWS the odd rows, counted from the top of the cut rectangle, are left
      // alone but still advance acc and y, so the vertical scale is unchanged.
      if (!(flags & KO_IMG_ALT_ROWS) || y % 2 == 0) {
        uint8_t* out = dest_row(dest, d.x, d.y + y);
        if (transparent) {
          // A transparent row is scaled once into line and laid over each repeat. A finished
          // destination row could not be the pattern, because old pixels remain where the source
          // holds index 0.
          if (!built) written = scale_row(line, d.w, in, s.w, hstep);
          built = line;
          put_row(out, line, written, true);
        } else if (built) {
          std::memcpy(out, built, size_t(written));
        } else {
          written = scale_row(out, d.w, in, s.w, hstep);
          built = out;
        }
      }
      acc += vstep;
      ++y;
    }
  }
}

void blit(PCX_BITMAP* dest, const PCX_BITMAP* source, const KO_RECT* dest_rect,
          const KO_RECT* source_rect, uint8_t flags, bool transparent) {
  box d, s;
  if (!setup(dest, source, dest_rect, source_rect, d, s)) return;
  // Stretch wins when the double flag is set as well, and KO_IMG_CENTRE has no effect on a
  // stretch.
  if (flags & KO_IMG_STRETCH)
    stretched(dest, source, d, s, flags, transparent);
  else if (flags & KO_IMG_DOUBLE)
    doubled(dest, source, d, s, flags, transparent);
  else
    plain(dest, source, d, s, flags, transparent);
}

}  // namespace

void ko_img_blit(PCX_BITMAP* dest, const PCX_BITMAP* source, const KO_RECT* dest_rect,
                 const KO_RECT* source_rect, uint8_t flags) {
  blit(dest, source, dest_rect, source_rect, flags, false);
}

void ko_img_blit_transparent(PCX_BITMAP* dest, const PCX_BITMAP* source,
                             const KO_RECT* dest_rect, const KO_RECT* source_rect,
                             uint8_t flags) {
  blit(dest, source, dest_rect, source_rect, flags, true);
}
