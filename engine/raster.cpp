#include "engine/internal/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/transp.h"
#include "engine/view.h"
#include "engine/world.h"


namespace {

constexpr int64_t ONE = 65536;  // 1.0 in 16.16

int32_t pitch() { return view_max_x + 1; }

// The light row a drawer applies, or null when colours go unchanged.
const uint8_t* applied_light(uint8_t shade, const uint8_t* light) {
  return shade && light && light != full_light_row ? light : nullptr;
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
  const auto a = reinterpret_cast<uintptr_t>(tile_buffer);
  if (tile_buffer && tile_buffer_size > 0 && t >= a && t < a + uintptr_t(tile_buffer_size)) {
    const int64_t off = int64_t(t - a);
    return {texture, -off, tile_buffer_size - 1 - off};
  }
  return {texture, 0, 65535};
}

// ---------------------------------------------------------------- polygon edge tables

struct edge_tables {
  std::vector<int32_t> left, right;
  std::vector<int64_t> left_column, left_row, right_column, right_row;
  void fit(int32_t rows) {
    if (int32_t(left.size()) >= rows) return;
    for (auto* v : {&left, &right}) v->resize(size_t(rows));
    for (auto* v : {&left_column, &left_row, &right_column, &right_row}) v->resize(size_t(rows));
  }
};
edge_tables edges;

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
  const int32_t last = std::min(bottom.y, view_max_y);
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
  if (!render_target || !polygon || !texture) return;
  const int32_t count = std::min<int32_t>(polygon[0], QUAD_MAX_VERTICES);
  if (count < 2) return;
  int32_t y_min = INT32_MAX, y_max = INT32_MIN;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t y = quad_vertex(polygon, i).y;
    y_min = std::min(y_min, y);
    y_max = std::max(y_max, y);
  }
  if (y_max < 0 || y_min > view_max_y) return;
  y_min = std::max(y_min, 0);
  y_max = std::min(y_max, view_max_y);
  edges.fit(view_max_y + 1);
  for (int32_t y = y_min; y <= y_max; ++y) {
    edges.left[size_t(y)] = 10000;
    edges.right[size_t(y)] = -10000;
  }
  for (int32_t i = 0; i < count; ++i)
    scan_edge(quad_vertex(polygon, i), quad_vertex(polygon, (i + 1) % count));

  const texture_span tex = span_of(texture);
  const uint8_t* shade = applied_light(shade_cells, light);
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
    const int32_t end = std::min(right, view_max_x);
    uint8_t* out = render_target + y * pitch();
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
  if (!render_target || !texture) return;
  flat_end a{x_left_a, x_right_a, y_a, depth_a, row_a};
  flat_end b{x_left_b, x_right_b, y_b, depth_b, row_b};
  if (a.y > b.y) std::swap(a, b);
  if (a.y > view_max_y || b.y < 0) return;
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
  const int32_t last = std::min(b.y, view_max_y);
  if (y < 0) {
    x_left += left_step * -y;
    x_right += right_step * -y;
    q += q_step * -y;
    w += w_step * -y;
    row += row_step * -y;
    y = 0;
  }
  const texture_span tex = span_of(texture);
  const uint8_t* shade = applied_light(shade_cells, light);
  for (; y <= last; ++y) {
    int32_t left = int32_t(x_left >> 16);
    const int32_t right = int32_t(x_right >> 16) + 1;
    if (right >= left) {
      const int64_t c_step = (int64_t(floor_size) * ONE - 75000) / (int64_t(right) - left + 1);
      int64_t c = 0;
      if (left < 0) {
        c += c_step * -left;
        left = 0;
      }
      const int32_t end = std::min(right, view_max_x);
      const int64_t tex_row = perspective ? perspective_row(q, w) : (row >> 16);
      const int64_t base = tex_row * 256;
      uint8_t* out = render_target + y * pitch();
      if (const uint8_t* row = tex.inside(base, 256)) {
        if (shade)
          for (int32_t x = left; x <= end; ++x, c += c_step) out[x] = shade[row[(c >> 16) & 255]];
        else
          for (int32_t x = left; x <= end; ++x, c += c_step) out[x] = row[(c >> 16) & 255];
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

struct wall_pixels {
  texture_span tex;
  const uint8_t* light;  // applied light row or null
  const uint8_t* blend;  // blend table or null
  bool skip_zero;
  void put(uint8_t* p, uint8_t t) const {
    if (skip_zero && t == 0) return;
    if (blend)
      *p = blend[t * 256 + *p];
    else
      *p = lit(t, light);
  }
};

}  // namespace

void draw_wall_face(int32_t top_a, int32_t top_b, int32_t bottom_a, int32_t bottom_b,
                    int32_t x_a, int32_t x_b, int32_t depth_a, int32_t depth_b,
                    int32_t column_a, int32_t column_b, int32_t scale_a, int32_t scale_b,
                    const uint8_t* texture, uint8_t perspective, uint8_t has_colour0,
                    uint8_t blend, uint8_t bottom_aligned, const uint8_t* light,
                    int16_t face_flags) {
  if (!render_target || !texture) return;
  wall_end a{top_a, bottom_a, x_a, depth_a, column_a, scale_a};
  wall_end b{top_b, bottom_b, x_b, depth_b, column_b, scale_b};
  if (a.x > b.x) std::swap(a, b);
  if (a.x > view_max_x || b.x < 0) return;

  const bool affine = a.depth == b.depth || !perspective || a.depth <= 0 || b.depth <= 0;
  const int64_t fixed_step = (int64_t(wall_height) * ONE) / std::max(a.scale, 1);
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
  const int32_t last = std::min(b.x, view_max_x);
  if (x < 0) {
    top += top_step * -x;
    bottom += bottom_step * -x;
    column += column_step * -x;
    p += p_step * -x;
    w += w_step * -x;
    scale += scale_step * -x;
    x = 0;
  }
  const uint8_t* table = blend && blend <= MAX_TRANSP_TABLES ? transp_tables[blend - 1] : nullptr;
  const wall_pixels pen{span_of(texture), applied_light(shade_cells, light), table,
                        has_colour0 != 0};
  int64_t step = fixed_step;
  const int32_t row_pitch = pitch();
  for (; x <= last; ++x) {
    int32_t y = int32_t(top >> 16);
    const int32_t y_end = int32_t(bottom >> 16) + 1;
    if (face_flags) {
      const int64_t rows = int64_t(y_end) - y + 1;
      if (y != y_end && rows > 0) step = (int64_t(wall_height - 1) * ONE) / rows;
    } else if (!affine) {
      const int64_t s = scale >> 16;
      step = s > 0 ? (int64_t(wall_height) * ONE) / s : int64_t(wall_height) * ONE;
    }
    int64_t v = bottom_aligned ? int64_t(wall_height) * ONE - (int64_t(y_end) - y) * step - 30000 : 0;
    if (y < 0) {
      v += step * -y;
      y = 0;
    }
    const int32_t end = std::min(y_end, view_max_y);
    const int64_t tex_column = affine ? (column >> 16) : perspective_row(p, w);
    uint8_t* out = render_target + x;
    for (; y <= end; ++y, v += step) pen.put(out + y * row_pitch, pen.tex.at(((v >> 16) & 255) * 256 + tex_column));
    top += top_step;
    bottom += bottom_step;
    column += column_step;
    p += p_step;
    w += w_step;
    scale += scale_step;
  }
}

// ---------------------------------------------------------------- sprites

void draw_object(int32_t object, double cam_x, double cam_y, double cam_z, double window_left,
                 double window_right, double upper, double lower, const uint8_t* light) {
  if (!render_target || !objects || !sprite_bitmaps) return;
  if (object < 0 || object >= OBJECT_TABLE_SIZE) return;
  const map_object& o = objects[object];
  if (o.bitmap < 0 || o.bitmap >= SPRITE_BITMAP_TABLE_SIZE) return;
  const sprite_bitmap& bm = sprite_bitmaps[o.bitmap];
  if (!bm.pixels || bm.width <= 0 || bm.height <= 0) return;
  const double depth = cam_z - o.z;
  if (depth < 5.0) return;

  const int32_t sw = trunc_i32(o.width * focal_x / depth);
  const int32_t sh = trunc_i32(o.height * focal_y / depth);
  const int32_t left = view_center_x + trunc_i32((o.x - cam_x) * focal_x / depth) - sw / 2;
  const int32_t base = view_center_y - trunc_i32((o.y - cam_y) * focal_y / depth);
  const int32_t top = base - sh;
  const int64_t c_step = sw > 1 ? (int64_t(bm.width) * ONE) / sw : 0;
  const int64_t r_step = sh > 1 ? (int64_t(bm.height) * ONE) / sh : 0;

  const int32_t right = std::min(trunc_i32(window_right), view_max_x);
  const int32_t left_limit = std::max(trunc_i32(window_left), 0);
  const int32_t bottom_limit =
      std::min(view_center_y - trunc_i32(focal_y * lower / depth), view_max_y);
  const int32_t top_limit = std::max(view_center_y - trunc_i32(focal_y * upper / depth), 0);
  if (left >= right || left + sw < left_limit || top > bottom_limit || top + sh < top_limit)
    return;

  int64_t c0 = o.mirror_x ? int64_t(bm.width) * ONE - 100 : 0;
  const int64_t dc = o.mirror_x ? -c_step : c_step;
  int64_t r = o.mirror_y ? int64_t(bm.height) * ONE - 100 : 0;
  const int64_t dr = o.mirror_y ? -r_step : r_step;
  int32_t x0 = left, y = top;
  if (x0 < left_limit) {
    c0 += dc * (left_limit - x0);
    x0 = left_limit;
  }
  if (y < top_limit) {
    r += dr * (top_limit - y);
    y = top_limit;
  }
  // The billboard ends at the window or at the bitmap's last pixel.
  const int32_t x1 = std::min(right, left + std::max(sw, 1) - 1);
  const int32_t y1 = std::min(bottom_limit, top + std::max(sh, 1) - 1);

  const uint8_t* shade = applied_light(shade_sprites, light);
  const uint8_t* table =
      o.draw_mode && o.draw_mode <= MAX_TRANSP_TABLES ? transp_tables[o.draw_mode - 1] : nullptr;
  for (; y <= y1; ++y, r += dr) {
    const int64_t ri = r >> 16;
    if (ri < 0 || ri >= bm.height) continue;
    const uint8_t* in = bm.pixels + ri * bm.width;
    uint8_t* out = render_target + y * pitch();
    int64_t c = c0;
    for (int32_t x = x0; x <= x1; ++x, c += dc) {
      const int64_t ci = c >> 16;
      if (ci < 0 || ci >= bm.width) continue;
      const uint8_t t = in[ci];
      if (!t) continue;
      if (o.draw_mode == 0)
        out[x] = lit(t, shade);
      else if (table)
        out[x] = table[t * 256 + out[x]];
      else
        out[x] = t;
    }
  }
}

// ---------------------------------------------------------------- editor lines

void draw_vline(int32_t x, uint8_t colour) {
  if (!render_target || x < 0 || x > view_max_x) return;
  for (int32_t y = 0; y <= view_max_y; ++y) render_target[y * pitch() + x] = colour;
}

void draw_hline(int32_t y, int32_t x1, int32_t x2, uint8_t colour) {
  if (!render_target || y < 0 || y > view_max_y) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, view_max_x);
  for (int32_t x = x1; x <= x2; ++x) render_target[y * pitch() + x] = colour;
}
