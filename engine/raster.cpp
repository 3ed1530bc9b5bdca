#include "engine/internal/raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/internal/private_state.h"
#include "engine/internal/transp_state.h"
#include "engine/transp.h"
#include "engine/view.h"
#include "engine/world.h"


namespace {

constexpr int64_t ONE = 65536;  // 1.0 in 16.16

int32_t pitch() { return view.view_max_x + 1; }

// a / b rounded toward zero; a 32-bit division when both fit, several times
// faster than the 64-bit one on common processors.
int64_t divide(int64_t a, int64_t b) {
  const auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
  if (b > 0 && fits(a) && fits(b)) return int32_t(a) / int32_t(b);
  return a / b;
}

// The light row a drawer applies, or null when colours go unchanged.
const uint8_t* applied_light(uint8_t shade, const uint8_t* light) {
  return shade && light && light != transp.full_light_row ? light : nullptr;
}

uint8_t lit(uint8_t t, const uint8_t* light) { return light ? light[t] : t; }

// The offsets that may be read around a texture pointer: inside the atlas
// when the texture lies in it, else a 256 x 256 block.
struct texture_span {
  const uint8_t* base;
  int64_t lo, hi;
  uint8_t at(int64_t index) const { return base[std::clamp(index, lo, hi)]; }
  // The texels first .. first + count - 1 when all of them may be read.
  const uint8_t* inside(int64_t first, int64_t count) const {
    return first >= lo && first + count - 1 <= hi ? base + first : nullptr;
  }
};

texture_span span_of(const uint8_t* texture) {
  const auto t = reinterpret_cast<uintptr_t>(texture);
  const auto a = reinterpret_cast<uintptr_t>(level.tile_buffer);
  if (level.tile_buffer && level.tile_buffer_size > 0 && t >= a &&
      t < a + uintptr_t(level.tile_buffer_size)) {
    const int64_t off = int64_t(t - a);
    return {texture, -off, level.tile_buffer_size - 1 - off};
  }
  return {texture, 0, 65535};
}

// How a drawer writes texel t over pixel p. The inner loops are instantiated
// once per pen, so that the choice is made once per face or sprite.
struct opaque_pen {
  void operator()(uint8_t& p, uint8_t t) const { p = t; }
};
struct lit_pen {
  const uint8_t* light;
  void operator()(uint8_t& p, uint8_t t) const { p = light[t]; }
};
struct blend_pen {
  const uint8_t* table;
  void operator()(uint8_t& p, uint8_t t) const { p = table[t * 256 + p]; }
};
// Colour 0 leaves the pixel as it is.
template <class Pen>
struct keyed_pen {
  Pen pen;
  void operator()(uint8_t& p, uint8_t t) const {
    if (t) pen(p, t);
  }
};

// Calls draw with the pen that blends through the table, else applies the
// light row, else copies; keyed when colour 0 is transparent.
template <class Draw>
void with_pen(const uint8_t* blend, const uint8_t* light, bool keyed, Draw&& draw) {
  auto pick = [&](auto pen) {
    if (keyed)
      draw(keyed_pen<decltype(pen)>{pen});
    else
      draw(pen);
  };
  if (blend)
    pick(blend_pen{blend});
  else if (light)
    pick(lit_pen{light});
  else
    pick(opaque_pen{});
}

// ---------------------------------------------------------------- polygon edge tables

// The polygon filler's scratch: the span of each view row.
struct edge_state {
  std::vector<int32_t> left, right;
  std::vector<int64_t> left_column, left_row, right_column, right_row;
  void fit(int32_t rows) {
    if (int32_t(left.size()) >= rows) return;
    for (auto* v : {&left, &right}) v->resize(size_t(rows));
    for (auto* v : {&left_column, &left_row, &right_column, &right_row}) v->resize(size_t(rows));
  }
};
edge_state edges;

}  // namespace

int32_t trunc_i32(double value) {
  if (!(value > -1073741824.0)) return value != value ? 0 : -1073741824;
  if (value > 1073741824.0) return 1073741824;
  return int32_t(value);
}

void quad_set_count(uint8_t* polygon, int32_t count) { std::memcpy(polygon, &count, 4); }

void quad_set_vertex(uint8_t* polygon, int32_t index, const poly_vertex& v) {
  const int32_t fields[4] = {v.x, v.y, v.column, v.row};
  std::memcpy(polygon + QUAD_VERTEX_OFFSET + index * QUAD_VERTEX_BYTES, fields, sizeof fields);
}

poly_vertex quad_vertex(const uint8_t* polygon, int32_t index) {
  int32_t f[4];
  std::memcpy(f, polygon + QUAD_VERTEX_OFFSET + index * QUAD_VERTEX_BYTES, sizeof f);
  return {f[0], f[1], f[2], f[3]};
}

// Records the x and the two texture interpolants of one edge on every view
// row it crosses, widening each row's span.
void scan_edge(const poly_vertex& a, const poly_vertex& b) {
  if (a.y == b.y) return;
  const poly_vertex& top = a.y < b.y ? a : b;
  const poly_vertex& bottom = a.y < b.y ? b : a;
  const int64_t dy = int64_t(bottom.y) - top.y;
  const int64_t x_step = ((int64_t(bottom.x) - top.x) * ONE) / dy;
  const int64_t c_step = ((int64_t(bottom.column) - top.column) * 256) / dy;
  const int64_t r_step = ((int64_t(bottom.row) - top.row) * 256) / dy;
  int64_t x = int64_t(top.x) * ONE;
  int64_t c = int64_t(top.column) * 256;
  int64_t r = int64_t(top.row) * 256;
  int32_t y = top.y;
  if (y < 0) {
    x += x_step * -y;
    c += c_step * -y;
    r += r_step * -y;
    y = 0;
  }
  const int32_t last = std::min(bottom.y, view.view_max_y);
  for (; y <= last; ++y, x += x_step, c += c_step, r += r_step) {
    const int32_t xi = int32_t(x >> 16);
    if (xi < edges.left[size_t(y)]) {
      edges.left[size_t(y)] = xi;
      edges.left_column[size_t(y)] = c;
      edges.left_row[size_t(y)] = r;
    }
    if (xi > edges.right[size_t(y)]) {
      edges.right[size_t(y)] = xi;
      edges.right_column[size_t(y)] = c;
      edges.right_row[size_t(y)] = r;
    }
  }
}

void fill_polygon_textured(const uint8_t* polygon, const uint8_t* texture, const uint8_t* light) {
  if (!view.render_target || !polygon || !texture) return;
  const int32_t count = std::min<int32_t>(polygon[0], QUAD_MAX_VERTICES);
  if (count < 2) return;
  int32_t y_min = INT32_MAX, y_max = INT32_MIN;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t y = quad_vertex(polygon, i).y;
    y_min = std::min(y_min, y);
    y_max = std::max(y_max, y);
  }
  if (y_max < 0 || y_min > view.view_max_y) return;
  y_min = std::max(y_min, 0);
  y_max = std::min(y_max, view.view_max_y);
  edges.fit(view.view_max_y + 1);
  for (int32_t y = y_min; y <= y_max; ++y) {
    edges.left[size_t(y)] = 10000;
    edges.right[size_t(y)] = -10000;
  }
  for (int32_t i = 0; i < count; ++i)
    scan_edge(quad_vertex(polygon, i), quad_vertex(polygon, (i + 1) % count));

  const texture_span tex = span_of(texture);
  const uint8_t* shade = applied_light(view.shade_cells, light);
  for (int32_t y = y_min; y <= y_max; ++y) {
    int32_t left = edges.left[size_t(y)];
    const int32_t right = edges.right[size_t(y)];
    if (right < left) continue;
    int64_t c = edges.left_column[size_t(y)];
    int64_t r = edges.left_row[size_t(y)];
    int64_t c_step = 0, r_step = 0;
    if (right > left) {
      const int64_t width = int64_t(right) - left;
      c_step = (edges.right_column[size_t(y)] - c) / width;
      r_step = (edges.right_row[size_t(y)] - r) / width;
    }
    if (left < 0) {
      c += c_step * -left;
      r += r_step * -left;
      left = 0;
    }
    const int32_t end = std::min(right, view.view_max_x);
    uint8_t* out = view.render_target + y * pitch();
    if (const uint8_t* block = tex.inside(0, 65536)) {
      for (int32_t x = left; x <= end; ++x, c += c_step, r += r_step)
        out[x] = lit(block[((r >> 16) & 255) * 256 + ((c >> 16) & 255)], shade);
    } else {
      for (int32_t x = left; x <= end; ++x, c += c_step, r += r_step)
        out[x] = lit(tex.at(((r >> 16) & 255) * 256 + ((c >> 16) & 255)), shade);
    }
  }
}

// ---------------------------------------------------------------- level faces

namespace {

struct flat_end {
  int32_t x_left, x_right, y, depth, row;
};

// The texture row of one face row, as trunc(q / w) held to a sane range.
int64_t perspective_row(double q, double w) {
  const double v = q / w;
  if (!(v > -1e9 && v < 1e9)) return 0;
  return int64_t(v);
}

}  // namespace

void draw_flat_face(int32_t x_left_a, int32_t x_left_b, int32_t x_right_a, int32_t x_right_b,
                    int32_t y_a, int32_t y_b, int32_t depth_a, int32_t depth_b, int32_t row_a,
                    int32_t row_b, const uint8_t* texture, uint8_t perspective,
                    const uint8_t* light) {
  if (!view.render_target || !texture) return;
  flat_end a{x_left_a, x_right_a, y_a, depth_a, row_a};
  flat_end b{x_left_b, x_right_b, y_b, depth_b, row_b};
  if (a.y > b.y) std::swap(a, b);
  if (a.y > view.view_max_y || b.y < 0) return;
  if (perspective && (a.depth <= 0 || b.depth <= 0)) perspective = 0;

  double w = 0, q = 0, w_step = 0, q_step = 0;
  int64_t row = 0, row_step = 0;
  int64_t left_step = 0, right_step = 0;
  if (perspective) {
    w = double(16777216 / a.depth);
    q = double((int64_t(a.row) * 256) / a.depth);
  } else {
    row = a.row;
  }
  if (a.y != b.y) {
    const int64_t dy = int64_t(b.y) - a.y;
    const int64_t f = ONE / dy;
    left_step = (int64_t(b.x_left) - a.x_left) * f;
    right_step = (int64_t(b.x_right) - a.x_right) * f;
    if (perspective) {
      q_step = double((int64_t(b.row) * 256) / b.depth - (int64_t(a.row) * 256) / a.depth) /
               double(dy + 1);
      w_step = double(f) * 256.0 * (1.0 / b.depth - 1.0 / a.depth);
    } else {
      row_step = (int64_t(b.row) - a.row) / (dy + 1);
    }
  }
  int64_t x_left = int64_t(a.x_left) * ONE;
  int64_t x_right = int64_t(a.x_right) * ONE;
  int32_t y = a.y;
  const int32_t last = std::min(b.y, view.view_max_y);
  if (y < 0) {
    x_left += left_step * -y;
    x_right += right_step * -y;
    q += q_step * -y;
    w += w_step * -y;
    row += row_step * -y;
    y = 0;
  }
  const texture_span tex = span_of(texture);
  const uint8_t* shade = applied_light(view.shade_cells, light);
  for (; y <= last; ++y) {
    int32_t left = int32_t(x_left >> 16);
    const int32_t right = int32_t(x_right >> 16) + 1;
    if (right >= left) {
      const int64_t c_step =
          divide(int64_t(settings.floor_size) * ONE - 75000, int64_t(right) - left + 1);
      int64_t c = 0;
      if (left < 0) {
        c += c_step * -left;
        left = 0;
      }
      const int32_t end = std::min(right, view.view_max_x);
      const int64_t tex_row = perspective ? perspective_row(q, w) : (row >> 16);
      const int64_t base = tex_row * 256;
      uint8_t* out = view.render_target + y * pitch();
      if (const uint8_t* row = tex.inside(base, 256)) {
        // Unrolled: level faces hold most of a frame's pixels.
        if (shade) {
#pragma GCC unroll 4
          for (int32_t x = left; x <= end; ++x, c += c_step) out[x] = shade[row[(c >> 16) & 255]];
        } else {
#pragma GCC unroll 4
          for (int32_t x = left; x <= end; ++x, c += c_step) out[x] = row[(c >> 16) & 255];
        }
      } else {
        for (int32_t x = left; x <= end; ++x, c += c_step)
          out[x] = lit(tex.at(base + ((c >> 16) & 255)), shade);
      }
    }
    x_left += left_step;
    x_right += right_step;
    q += q_step;
    w += w_step;
    row += row_step;
  }
}

// ---------------------------------------------------------------- walls

namespace {

struct wall_end {
  int32_t top, bottom, x, depth, column, scale;
};

// One wall column of rows pixels down from out; v is the 16.16 texture row.
// texels points at the column's texel in texture row 0 when every row of
// the column may be read; else each read is held inside the texture.
template <class Pen>
void wall_column(uint8_t* out, int32_t row_pitch, int32_t rows, int64_t v, int64_t step,
                 texture_span tex, int64_t tex_column, Pen pen) {
  if (const uint8_t* texels = tex.inside(tex_column, 255 * 256 + 1)) {
    for (int32_t i = 0; i < rows; ++i, v += step, out += row_pitch)
      pen(*out, texels[((v >> 16) & 255) * 256]);
  } else {
    for (int32_t i = 0; i < rows; ++i, v += step, out += row_pitch)
      pen(*out, tex.at(((v >> 16) & 255) * 256 + tex_column));
  }
}

}  // namespace

void draw_wall_face(int32_t top_a, int32_t top_b, int32_t bottom_a, int32_t bottom_b,
                    int32_t x_a, int32_t x_b, int32_t depth_a, int32_t depth_b,
                    int32_t column_a, int32_t column_b, int32_t scale_a, int32_t scale_b,
                    const uint8_t* texture, uint8_t perspective, uint8_t has_colour0,
                    uint8_t blend, uint8_t bottom_aligned, const uint8_t* light,
                    int16_t face_flags) {
  if (!view.render_target || !texture) return;
  wall_end a{top_a, bottom_a, x_a, depth_a, column_a, scale_a};
  wall_end b{top_b, bottom_b, x_b, depth_b, column_b, scale_b};
  if (a.x > b.x) std::swap(a, b);
  if (a.x > view.view_max_x || b.x < 0) return;

  const bool affine = a.depth == b.depth || !perspective || a.depth <= 0 || b.depth <= 0;
  const int64_t fixed_step = (int64_t(settings.wall_height) * ONE) / std::max(a.scale, 1);
  int64_t column = a.column, column_step = 0;
  double w = 0, p = 0, w_step = 0, p_step = 0;
  int64_t scale = int64_t(a.scale) * ONE, scale_step = 0;
  if (!affine) {
    w = double(ONE) / a.depth;
    p = double(a.column / a.depth);
  }
  int64_t top_step = 0, bottom_step = 0;
  if (a.x != b.x) {
    const int64_t dx = int64_t(b.x) - a.x;
    const int64_t f = ONE / dx;
    top_step = (int64_t(b.top) - a.top) * f;
    bottom_step = (int64_t(b.bottom) - a.bottom) * f;
    if (affine) {
      column_step = (int64_t(b.column) - a.column) / (dx + 1);
    } else {
      p_step = double(int64_t(b.column / b.depth) - a.column / a.depth) / double(dx + 1);
      w_step = double(f) * (1.0 / b.depth - 1.0 / a.depth);
      scale_step = (int64_t(b.scale) - a.scale) * f;
    }
  }
  int64_t top = int64_t(a.top) * ONE;
  int64_t bottom = int64_t(a.bottom) * ONE;
  int32_t x = a.x;
  const int32_t last = std::min(b.x, view.view_max_x);
  if (x < 0) {
    top += top_step * -x;
    bottom += bottom_step * -x;
    column += column_step * -x;
    p += p_step * -x;
    w += w_step * -x;
    scale += scale_step * -x;
    x = 0;
  }
  const uint8_t* table =
      blend && blend <= MAX_TRANSP_TABLES ? transp.transp_tables[blend - 1] : nullptr;
  const texture_span tex = span_of(texture);
  const int32_t row_pitch = pitch();
  with_pen(table, applied_light(view.shade_cells, light), has_colour0 != 0, [&](auto pen) {
    int64_t step = fixed_step;
    for (; x <= last; ++x) {
      int32_t y = int32_t(top >> 16);
      const int32_t y_end = int32_t(bottom >> 16) + 1;
      if (face_flags) {
        const int64_t rows = int64_t(y_end) - y + 1;
        if (y != y_end && rows > 0) step = (int64_t(settings.wall_height - 1) * ONE) / rows;
      } else if (!affine) {
        const int64_t s = scale >> 16;
        step =
            s > 0 ? (int64_t(settings.wall_height) * ONE) / s : int64_t(settings.wall_height) * ONE;
      }
      int64_t v = bottom_aligned
                      ? int64_t(settings.wall_height) * ONE - (int64_t(y_end) - y) * step - 30000
                      : 0;
      if (y < 0) {
        v += step * -y;
        y = 0;
      }
      const int32_t end = std::min(y_end, view.view_max_y);
      const int64_t tex_column = affine ? (column >> 16) : perspective_row(p, w);
      if (end >= y)
        wall_column(view.render_target + y * row_pitch + x, row_pitch, end - y + 1, v, step, tex,
                    tex_column, pen);
      top += top_step;
      bottom += bottom_step;
      column += column_step;
      p += p_step;
      w += w_step;
      scale += scale_step;
    }
  });
}

// ---------------------------------------------------------------- sprites

namespace {

// Where a billboard lands once cut to its window: screen columns x0..x1 and
// rows y0..y1, with the 16.16 bitmap column and row at x0 and y0 and their
// steps per screen column and row.
struct billboard {
  int32_t x0, x1, y0, y1;
  int64_t c0, dc, r0, dr;
};

bool place_billboard(const map_object& o, const sprite_bitmap& bm, double cam_x, double cam_y,
                     double cam_z, double window_left, double window_right, double upper,
                     double lower, billboard& b) {
  const double depth = cam_z - o.z;
  if (depth < 5.0) return false;
  const int32_t sw = trunc_i32(o.width * view.focal_x / depth);
  const int32_t sh = trunc_i32(o.height * view.focal_y / depth);
  const int32_t left =
      view.view_center_x + trunc_i32((o.x - cam_x) * view.focal_x / depth) - sw / 2;
  const int32_t base = view.view_center_y - trunc_i32((o.y - cam_y) * view.focal_y / depth);
  const int32_t top = base - sh;
  const int64_t c_step = sw > 1 ? (int64_t(bm.width) * ONE) / sw : 0;
  const int64_t r_step = sh > 1 ? (int64_t(bm.height) * ONE) / sh : 0;

  const int32_t right = std::min(trunc_i32(window_right), view.view_max_x);
  const int32_t left_limit = std::max(trunc_i32(window_left), 0);
  const int32_t bottom_limit =
      std::min(view.view_center_y - trunc_i32(view.focal_y * lower / depth), view.view_max_y);
  const int32_t top_limit =
      std::max(view.view_center_y - trunc_i32(view.focal_y * upper / depth), 0);
  if (left >= right || left + sw < left_limit || top > bottom_limit || top + sh < top_limit)
    return false;

  b.c0 = o.mirror_x ? int64_t(bm.width) * ONE - 100 : 0;
  b.dc = o.mirror_x ? -c_step : c_step;
  b.r0 = o.mirror_y ? int64_t(bm.height) * ONE - 100 : 0;
  b.dr = o.mirror_y ? -r_step : r_step;
  b.x0 = left;
  b.y0 = top;
  if (b.x0 < left_limit) {
    b.c0 += b.dc * (left_limit - b.x0);
    b.x0 = left_limit;
  }
  if (b.y0 < top_limit) {
    b.r0 += b.dr * (top_limit - b.y0);
    b.y0 = top_limit;
  }
  // The billboard ends at the window or at the bitmap's last pixel.
  b.x1 = std::min(right, left + std::max(sw, 1) - 1);
  b.y1 = std::min(bottom_limit, top + std::max(sh, 1) - 1);
  // The bitmap column runs monotonically across the billboard, so the
  // screen columns that read inside the bitmap form one range.
  const int32_t width = bm.width;
  const auto inside = [width](int64_t c) { return c >= 0 && (c >> 16) < width; };
  while (b.x0 <= b.x1 && !inside(b.c0)) {
    ++b.x0;
    b.c0 += b.dc;
  }
  while (b.x1 >= b.x0 && !inside(b.c0 + b.dc * (b.x1 - b.x0))) --b.x1;
  return b.x0 <= b.x1 && b.y0 <= b.y1;
}

// Bitmap columns first..last of one row: the columns a billboard reads, or
// those of them that are not colour 0 (first > last when there is none).
struct column_range {
  int32_t first, last;
};

// Eight pixels as one number, the first pixel in the lowest byte.
uint64_t eight_pixels(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

// The part of the range whose ends are not colour 0, looked for eight
// pixels at a time from both ends.
column_range opaque_part(const uint8_t* row, column_range read) {
  int32_t first = read.first, last = read.last;
  for (; first + 7 <= last; first += 8) {
    if (const uint64_t v = eight_pixels(row + first)) {
      first += std::countr_zero(v) / 8;
      break;
    }
  }
  while (first <= last && row[first] == 0) ++first;
  if (first > last) return {first, last};
  for (; last - 7 > first; last -= 8) {
    if (const uint64_t v = eight_pixels(row + last - 7)) {
      last -= std::countl_zero(v) / 8;
      break;
    }
  }
  while (row[last] == 0) --last;
  return {first, last};
}

// For each bitmap column k that the billboard reads, how many of its screen
// columns read a column left of k. The screen columns that show the opaque
// part of a row then follow without walking the transparent pixels around.
struct column_counts {
  std::vector<int32_t> below;  // from the first column read to one past the last
  column_range read{0, -1};
  int32_t n = 0;
  bool mirrored = false;

  void count(int64_t c0, int64_t dc, int32_t columns) {
    n = columns;
    mirrored = dc < 0;
    const int32_t c_first = int32_t(c0 >> 16), c_last = int32_t((c0 + dc * (n - 1)) >> 16);
    read = mirrored ? column_range{c_last, c_first} : column_range{c_first, c_last};
    below.assign(size_t(read.last - read.first) + 2, 0);
    for (int32_t i = 0; i < n; ++i) ++below[size_t(((c0 + dc * i) >> 16) - read.first + 1)];
    for (size_t k = 1; k < below.size(); ++k) below[k] += below[k - 1];
  }
  // The first and last screen column, counted from x0, that show bitmap
  // columns part.first .. part.last.
  column_range span(column_range part) const {
    const int32_t before_first = below[size_t(part.first - read.first)];
    const int32_t through_last = below[size_t(part.last - read.first) + 1];
    if (mirrored) return {n - through_last, n - before_first - 1};
    return {before_first, through_last - 1};
  }
};

// The sprite drawer's scratch: the column counts of the billboard drawn.
struct sprite_state {
  column_counts columns;
};
sprite_state sprite_work;

// Screen columns x .. x_end of one billboard row; c is the 16.16 bitmap
// column, inside the bitmap row in over the whole span.
template <class Pen>
void sprite_row(const uint8_t* in, uint8_t* out, int32_t x, int32_t x_end, int64_t c, int64_t dc,
                Pen pen) {
  for (; x <= x_end; ++x, c += dc) pen(out[x], in[c >> 16]);
}

}  // namespace

void draw_object(int32_t object, double cam_x, double cam_y, double cam_z, double window_left,
                 double window_right, double upper, double lower, const uint8_t* light) {
  if (!view.render_target || !level.objects || !level.sprite_bitmaps) return;
  if (object < 0 || object >= OBJECT_TABLE_SIZE) return;
  const map_object& o = level.objects[object];
  if (o.bitmap < 0 || o.bitmap >= SPRITE_BITMAP_TABLE_SIZE) return;
  const sprite_bitmap& bm = level.sprite_bitmaps[o.bitmap];
  if (!bm.pixels || bm.width <= 0 || bm.height <= 0) return;
  billboard b;
  if (!place_billboard(o, bm, cam_x, cam_y, cam_z, window_left, window_right, upper, lower, b))
    return;

  const uint8_t* pixels = bm.pixels;
  const int32_t width = bm.width, height = bm.height;
  const int32_t row_pitch = pitch();
  column_counts& columns = sprite_work.columns;
  columns.count(b.c0, b.dc, b.x1 - b.x0 + 1);
  const uint8_t* table = o.draw_mode && o.draw_mode <= MAX_TRANSP_TABLES
                             ? transp.transp_tables[o.draw_mode - 1]
                             : nullptr;
  const uint8_t* shade = o.draw_mode ? nullptr : applied_light(view.shade_sprites, light);
  with_pen(o.draw_mode ? table : nullptr, shade, true, [&](auto pen) {
    int64_t r = b.r0;
    for (int32_t y = b.y0; y <= b.y1; ++y, r += b.dr) {
      const int64_t ri = r >> 16;
      if (ri < 0 || ri >= height) continue;
      const uint8_t* in = pixels + ri * width;
      const column_range part = opaque_part(in, columns.read);
      if (part.first > part.last) continue;
      const column_range s = columns.span(part);
      sprite_row(in, view.render_target + y * row_pitch, b.x0 + s.first, b.x0 + s.last,
                 b.c0 + b.dc * s.first, b.dc, pen);
    }
  });
}

// ---------------------------------------------------------------- editor lines

void draw_vline(int32_t x, uint8_t colour) {
  if (!view.render_target || x < 0 || x > view.view_max_x) return;
  for (int32_t y = 0; y <= view.view_max_y; ++y) view.render_target[y * pitch() + x] = colour;
}

void draw_hline(int32_t y, int32_t x1, int32_t x2, uint8_t colour) {
  if (!view.render_target || y < 0 || y > view.view_max_y) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, view.view_max_x);
  for (int32_t x = x1; x <= x2; ++x) view.render_target[y * pitch() + x] = colour;
}

// ---------------------------------------------------------------- smoothing

void smooth_rect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t passes) {
  const uint8_t* table = transp.transp_tables[1];
  if (!view.render_target || !table) return;
  // Each pixel reads its right and lower neighbours, so the view's last
  // column and row are never smoothed.
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, view.view_max_x - 1);
  bottom = std::min(bottom, view.view_max_y - 1);
  const int32_t row_pitch = pitch();
  for (int32_t pass = 0; pass < passes; ++pass)
    for (int32_t y = top; y <= bottom; ++y) {
      uint8_t* p = view.render_target + y * row_pitch + left;
      for (int32_t x = left; x <= right; ++x, ++p) {
        *p = table[p[1] * 256 + *p];
        *p = table[p[row_pitch] * 256 + *p];
      }
    }
}

void raster_reset_state() {
  edges = {};
  sprite_work = {};
}
