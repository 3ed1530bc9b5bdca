/*
 * Draws a frame by the painter's method, so the order of drawing alone decides what covers what.
 * render_world stores the camera and walks the grid; visit_cell collects one cell's data in a
 * cell_frame, set_up_cell cuts and projects it, and the face, object and overlay drawers then work
 * from that frame. The drawers also read the shared view, settings, level and camera records,
 * which must stay unchanged between a frame's first cell and its last. set_view_size comes before
 * init_3d_engine, because the table of row lengths built there depends on the view width and focal
 * length.
 */
#include "engine/render.h"

#include <algorithm>
#include <cstdio>

#include "engine/background.h"
#include "engine/editor_font.h"
#include "engine/engine_error.h"
#include "engine/internal/private_state.h"
#include "engine/internal/raster.h"
#include "engine/internal/render_state.h"
#include "engine/internal/transp_state.h"
#include "engine/objects.h"
#include "engine/transp.h"
#include "engine/view.h"
#include "engine/world.h"

render_state renderer;

namespace {

// Smallest depth at which cells and sprites are projected. It keeps the divisor in the projections
// well above zero, and clip_near and draw_cell_object must use the same limit.
constexpr double NEAR_LIMIT = 5.0;

// Everything one cell's drawing needs, projected once.
struct cell_frame {
  int32_t row, col, dist;
  const world_cell* cell;  // null outside the world
  const tile_def* tile;    // null for an empty cell
  const cell_object_list* list;
  // Null when shading is off, the cell is empty or the light table is not loaded.
  const uint8_t* light;
  // Depths in front of the camera, near being the smaller. Before clip_near the near one can be
  // negative, when the camera stands inside the cell's row.
  double near, far;
  // Corner heights less the camera height, in world_cell's corner order: 0 near left, 1 far left,
  // 2 near right, 3 far right. The screen rows yu and yd use the same order.
  double u[4], d[4];
  // Texture positions at the cell's far and near edges. They are cut together with the heights, so
  // a clipped cell shows only the matching part of its bitmap.
  double floor_far, floor_near, wall_far, wall_near;
  bool clipped;
  int32_t yu[4], yd[4];
  // Screen rows that wall_height world units cover at the near and at the far depth.
  int32_t scale_near, scale_far;
  int32_t xln, xlf, xrn, xrf;
  double xl, xr;
  uint8_t perspective;
};

// The camera of the frame being drawn.
struct camera_state {
  int32_t cam_row_now = 0;
  double cam_x_now = 0, cam_y_now = 0, cam_z_now = 0;
};
camera_state camera;

// Picks the 256-byte row of the light table for a pair of lights, dimming light b with distance.
// With fog_rows 8 and fog_step 1.0, light b 15 at distance 11 becomes 15 - 3 = 12; with light a 0
// that is row 12, at byte 3072. The clamp keeps the row inside the table however far the fog
// reduces b.
const uint8_t* light_row(uint8_t light_a, uint8_t light_b, int32_t dist) {
  const uint8_t* table = transp.transp_tables[LIGHT_TABLE];
  if (!table) return nullptr;
  const int32_t a = std::min<int32_t>(light_a, 15);
  int32_t b = light_b;
  if (dist > view.fog_rows) b = trunc_i32(b - (dist - view.fog_rows) * view.fog_step);
  b = std::clamp(b, 0, 15);
  return table + (a * 16 + b) * 256;
}

// Turns a bitmap number into its entry, or null if it cannot be drawn. The negative markers
// NO_BITMAP and BITMAP_NOT_FOUND fail the first test. The upper offset test is skipped when
// tile_buffer_size is 0.
const tile_bitmap* bitmap_of(int16_t number) {
  if (number < 0 || number >= BITMAP_TABLE_SIZE || !level.bitmap_index) return nullptr;
  const tile_bitmap& bm = level.bitmap_index[number];
  if (bm.atlas_offset < 0 ||
      (level.tile_buffer_size > 0 && bm.atlas_offset >= level.tile_buffer_size))
    return nullptr;
  return &bm;
}

const uint8_t* texture_of(const tile_bitmap* bm) { return level.tile_buffer + bm->atlas_offset; }

const tile_def* tile_of(int16_t number) {
  if (number < 1 || number > MAX_TILE_NUMBER || !level.tiles) return nullptr;
  return &level.tiles[number];
}

// Screen rows grow downward while heights grow upward, hence the subtraction. With centre 100 and
// focal_y 166, a point 10 above the camera at depth 83 lands on row 100 - 20 = 80. The depth must
// not be zero.
int32_t project_row(double h, double depth) {
  return view.view_center_y - trunc_i32(h * view.focal_y / depth);
}

int32_t project_column(double x, double depth) {
  return view.view_center_x + trunc_i32(x * view.focal_x / depth);
}

// Cuts the cell at depth NEAR_LIMIT, interpolating heights and texture extents.
void clip_near(cell_frame& f) {
  if (f.near >= NEAR_LIMIT) return;
  // The share of the cell, measured from its far edge, that stays. With far 14 and near 2, t is 9
  // / 12 = 0.75, so each near value moves to three quarters of the way from far to near. It needs
  // far >= NEAR_LIMIT, which render_world ensures by skipping nearer rows, and it must be taken
  // before near is overwritten.
  const double t = (f.far - NEAR_LIMIT) / (f.far - f.near);
  f.u[0] = f.u[1] + (f.u[0] - f.u[1]) * t;
  f.u[2] = f.u[3] + (f.u[2] - f.u[3]) * t;
  f.d[0] = f.d[1] + (f.d[0] - f.d[1]) * t;
  f.d[2] = f.d[3] + (f.d[2] - f.d[3]) * t;
  f.floor_near = f.floor_far + (f.floor_near - f.floor_far) * t;
  f.wall_near = f.wall_far + (f.wall_near - f.wall_far) * t;
  f.near = NEAR_LIMIT;
  f.clipped = true;
}

// Screen rows of the four corners of a face; equal heights share a row.
void project_face(const double h[4], int32_t y[4], double near, double far) {
  y[0] = project_row(h[0], near);
  y[1] = project_row(h[1], far);
  y[2] = h[2] == h[0] ? y[0] : project_row(h[2], near);
  y[3] = h[3] == h[1] ? y[1] : project_row(h[3], far);
}

// Fills in the projected part of a frame whose row, column, depths and tile are already set.
// Heights and texture extents come first because clip_near interpolates them; projection comes
// last because it divides by the clipped near depth.
void set_up_cell(cell_frame& f) {
  f.xl = f.col * double(settings.cell_size) - camera.cam_x_now;
  f.xr = (f.col + 1) * double(settings.cell_size) - camera.cam_x_now;
  f.floor_far = 0;
  f.floor_near = settings.floor_size - 1.15;
  f.wall_far = 0;
  f.wall_near = settings.wall_width - 1.15;
  f.clipped = false;
  if (f.tile) {
    f.light = view.shade_cells ? light_row(f.cell->light_a, f.cell->light_b, f.dist) : nullptr;
    for (int k = 0; k < 4; ++k) {
      f.u[k] = f.cell->up[k] - camera.cam_y_now;
      f.d[k] = f.cell->down[k] - camera.cam_y_now;
    }
  }
  // Every cell that projects is cut, so that objects of empty cells are
  // windowed with the same edges.
  clip_near(f);
  if (f.tile) {
    project_face(f.u, f.yu, f.near, f.far);
    project_face(f.d, f.yd, f.near, f.far);
    f.scale_near = trunc_i32(settings.wall_height * view.focal_y / f.near);
    f.scale_far = trunc_i32(settings.wall_height * view.focal_y / f.far);
  }
  f.xln = project_column(f.xl, f.near);
  f.xlf = project_column(f.xl, f.far);
  f.xrn = project_column(f.xr, f.near);
  f.xrf = project_column(f.xr, f.far);
}

// A wall face of the cell between two vertical edges.
struct wall_edge {
  // One vertical edge of a face in screen terms. The depth is in whole world units, column is a
  // 16.16 texture position, and scale is the projected wall_height at that depth.
  int32_t x, top, bottom, depth, column, scale;
};

void draw_wall(const cell_frame& f, int16_t bitmap, const wall_edge& a, const wall_edge& b,
               int16_t flags) {
  const tile_bitmap* bm = bitmap_of(bitmap);
  if (!bm) return;
  draw_wall_face(a.top, b.top, a.bottom, b.bottom, a.x, b.x, a.depth, b.depth, a.column, b.column,
                 a.scale, b.scale, texture_of(bm), f.perspective, bm->has_colour0, bm->blend,
                 bm->bottom_aligned, f.light, flags);
}

// Converts to 16.16 fixed point, so 30.85 becomes 2021785. The value must stay below 32768 to fit
// in 32 bits.
int32_t fixed(double v) { return trunc_i32(v * 65536); }

// The far side lies at a single depth, so both edges share depth and scale and only the texture
// column differs. No facing test or neighbour test is made, as the cell's later faces and nearer
// cells paint over it.
void draw_far_face(const cell_frame& f) {
  if (!view.draw_side_faces || f.tile->far_bitmap == NO_BITMAP) return;
  const int32_t depth = trunc_i32(f.far);
  draw_wall(f, f.tile->far_bitmap, {f.xlf, f.yu[1], f.yd[1], depth, 0, f.scale_far},
            {f.xrf, f.yu[3], f.yd[3], depth, fixed(settings.wall_width - 1.05), f.scale_far},
            f.tile->stretch_far);
}

// Where the line from the far-left corner to the near-right corner passes
// the near-left column: the test of which side of a sloped face is seen.
int32_t slope_side(const cell_frame& f, const int32_t y[4]) {
  int32_t a;
  // The line is vertical here and has no slope to divide by. The extreme values let the caller's
  // comparison depend only on whether the near-right corner lies lower on the screen than the
  // far-left one.
  if (f.xrn == f.xlf) return y[2] > y[1] ? -9999 : 9999;
  // With the far-left corner at (100, 90), the near-right one at (200, 110) and the near-left
  // column at 80, the line passes at 90 - 4 = 86. An up face is then drawn if its near-left corner
  // lies below row 86.
  a = trunc_i32(double(y[2] - y[1]) / (f.xrn - f.xlf) * (f.xln - f.xlf) + y[1]);
  return f.xrn < f.xlf ? -a : a;
}

void draw_sloped(const cell_frame& f, const int32_t y[4], const tile_bitmap* bm) {
  // Texture positions have 8 fraction bits here, and the 64 insets them by a quarter of a texel
  // from the edges. For floor_size 32 the columns run from 64 to 8128.
  const int32_t near_row = trunc_i32(256 * f.floor_near - 64);
  const int32_t far_row = trunc_i32(256 * f.floor_far + 64);
  const int32_t right_column = 256 * settings.floor_size - 64;
  quad_set_count(renderer.quad_buffer, 4);
  // The vertices go round the outline: near left, far left, far right, near right. That is why
  // y[3] comes before y[2]; in index order the outline would cross itself.
  quad_set_vertex(renderer.quad_buffer, 0, {f.xln, y[0], 64, near_row});
  quad_set_vertex(renderer.quad_buffer, 1, {f.xlf, y[1], 64, far_row});
  quad_set_vertex(renderer.quad_buffer, 2, {f.xrf, y[3], right_column, far_row});
  quad_set_vertex(renderer.quad_buffer, 3, {f.xrn, y[2], right_column, near_row});
  fill_polygon_textured(renderer.quad_buffer, texture_of(bm), f.light);
}

void draw_level(const cell_frame& f, const int32_t y[4], const tile_bitmap* bm) {
  draw_flat_face(f.xln, f.xlf, f.xrn, f.xrf, y[0], y[1], trunc_i32(f.near * 256),
                 trunc_i32(f.far * 256), fixed(f.floor_near), fixed(f.floor_far), texture_of(bm),
                 f.perspective, f.light);
}

void draw_up_down_faces(const cell_frame& f) {
  if (!view.draw_faces) return;
  const tile_bitmap* up = f.tile->up_bitmap == NO_BITMAP ? nullptr : bitmap_of(f.tile->up_bitmap);
  const tile_bitmap* down =
      f.tile->down_bitmap == NO_BITMAP ? nullptr : bitmap_of(f.tile->down_bitmap);
  // Level means level from left to right, judged by the near corners; a ramp that rises in depth
  // still counts and goes to draw_level. The exact comparison of doubles works because both
  // heights are derived by the same arithmetic from integers.
  const bool level_up = f.u[0] == f.u[2];
  const bool level_down = f.d[0] == f.d[2];
  // An up face is seen from above when its near edge lies lower on the screen than its far edge; a
  // down face is the reverse. An edge-on face has equal rows and is skipped.
  if (level_up && f.yu[0] > f.yu[1] && up) draw_level(f, f.yu, up);
  if (level_down && f.yd[1] > f.yd[0] && down) draw_level(f, f.yd, down);
  if (!level_up && up && f.yu[0] > slope_side(f, f.yu)) draw_sloped(f, f.yu, up);
  if (!level_down && down && slope_side(f, f.yd) > f.yd[0]) draw_sloped(f, f.yd, down);
}

// ---------------------------------------------------------------- objects

void sort_far_first(cell_object_list& list) {
  const int n = std::min<int>(list.count, CELL_LIST_CAPACITY);
  for (int i = 0; i + 1 < n;) {
    if (level.objects[list.objects[i]].z > level.objects[list.objects[i + 1]].z) {
      std::swap(list.objects[i], list.objects[i + 1]);
      i = 0;
    } else {
      ++i;
    }
  }
}

// Marks an object with a full-height line at its centre, lines just outside its base and top, and
// its position and sprite number as text. It has its own depth test because it is called before
// the NEAR_LIMIT test, so marks can appear for objects too near to be drawn.
void draw_cursor_marks(const map_object& o) {
  const double depth = camera.cam_z_now - o.z;
  if (depth <= 0) return;
  const int32_t x = project_column(o.x - camera.cam_x_now, depth);
  const int32_t base = project_row(o.y - camera.cam_y_now, depth);
  const int32_t top = project_row(o.y + o.height - camera.cam_y_now, depth);
  draw_vline(x, view.editor_cursor_colour);
  draw_hline(base + 1, 0, view.view_max_x, view.editor_cursor_colour);
  draw_hline(top - 1, 0, view.view_max_x, view.editor_cursor_colour);
  char text[64];
  std::snprintf(text, sizeof text, "(%d,%d,%d)", trunc_i32(o.x), trunc_i32(o.y), trunc_i32(o.z));
  draw_editor_text(text, x + 4, 20, view.editor_text_colour, 1);
  std::snprintf(text, sizeof text, "%d", o.sprite);
  draw_editor_text(text, x + 4, 32, view.editor_text_colour, 1);
}

// The heights, relative to the camera, between which an object shows in
// this cell: below the block's down face or above its up face.
void vertical_window(const cell_frame& f, const map_object& o, double& upper, double& lower) {
  upper = 1000;
  lower = -1000;
  if (!f.tile || f.tile->right_bitmap == NO_BITMAP) return;
  int32_t low_up = trunc_i32(f.u[0]);
  int32_t high_down = trunc_i32(f.d[0]);
  for (int k = 1; k < 4; ++k) {
    low_up = std::min(low_up, trunc_i32(f.u[k]));
    high_down = std::max(high_down, trunc_i32(f.d[k]));
  }
  // Distance from the cell's far edge, used to follow a face that slopes only in depth. With
  // cell_size 12, z 27 gives 3; a down face at 4 far and 10 near then limits the object at 4 +
  // trunc(1.5) = 5. Other shapes use the extreme corner instead.
  const int32_t along = trunc_i32(o.z) % settings.cell_size;
  if (o.y + o.height < low_up + camera.cam_y_now) {
    upper = (f.d[0] == f.d[2] && f.d[0] != f.d[1])
                ? f.d[1] + trunc_i32(along * (f.d[0] - f.d[1]) / settings.cell_size)
                : high_down;
  } else {
    lower = (f.u[0] == f.u[2] && f.u[0] != f.u[1])
                ? f.u[1] + trunc_i32(along * (f.u[0] - f.u[1]) / settings.cell_size)
                : low_up;
  }
}

void draw_cell_object(const cell_frame& f, int16_t number) {
  const map_object& o = level.objects[number];
  if (o.linked_row == -100) draw_cursor_marks(o);
  const double depth = camera.cam_z_now - o.z;
  if (depth < NEAR_LIMIT) return;  // the sprite drawer draws nothing nearer
  const uint8_t* light = nullptr;
  if (view.shade_sprites)
    light =
        light_row(o.light_a, o.light_b, camera.cam_row_now - trunc_i32(o.z / settings.cell_size));
  // The cell's side edges are projected at the object's own depth, so the window follows the
  // sprite and not the cell's near or far edge.
  double wl = view.view_center_x + f.xl * view.focal_x / depth;
  double wr = view.view_center_x + f.xr * view.focal_x / depth;
  // Opaque sprites get a window one column wider on both sides, so the windows of adjacent cells
  // overlap. For blended sprites the edge nearer the view centre moves inward instead: right of
  // the centre, a shared edge at 240 ends one window at 241 and starts the next at 242, so the
  // shared columns are not blended twice.
  if (o.draw_mode == 0) {
    wl -= 1;
    wr += 1;
  } else {
    wl = wl > view.view_center_x ? wl + 2 : wl - 1;
    wr = view.view_center_x >= wr ? wr - 2 : wr + 1;
  }
  double upper, lower;
  vertical_window(f, o, upper, lower);
  draw_object(number, camera.cam_x_now, camera.cam_y_now, camera.cam_z_now, wl, wr, upper, lower,
              light);
}

void draw_cell_objects(const cell_frame& f) {
  if (!f.list || !f.list->count || !level.objects) return;
  cell_object_list& list = level.tiles_obj[f.row * settings.world_columns + f.col];
  // All numbers are checked before sorting, since the sort already reads the object table through
  // them. A single number out of range leaves the whole list undrawn.
  for (int i = 0; i < list.count && i < CELL_LIST_CAPACITY; ++i)
    if (list.objects[i] < 0 || list.objects[i] >= OBJECT_TABLE_SIZE) return;
  sort_far_first(list);
  for (int i = 0; i < list.count && i < CELL_LIST_CAPACITY; ++i)
    draw_cell_object(f, list.objects[i]);
}

// ---------------------------------------------------------------- side faces

// The neighbour's tile when it has one with an up-face bitmap.
const world_cell* solid_neighbour(int32_t row, int32_t col) {
  if (row < 0 || row >= settings.world_rows || col < 0 || col >= settings.world_columns)
    return nullptr;
  const world_cell* n = &level.world[row * settings.world_columns + col];
  const tile_def* t = tile_of(n->tile);
  return t && t->up_bitmap != NO_BITMAP ? n : nullptr;
}

bool lacks_a_face(const tile_def* t) {
  return t->up_bitmap == NO_BITMAP || t->down_bitmap == NO_BITMAP;
}

// Draws the left, right and near sides, each unless it faces away or the adjoining cell covers it.
// A neighbour covers a side when, at both shared corners, its up face is at least as high and its
// down face at least as low. Against a side from 0 to 20, a neighbour from 0 to 24 hides it, but
// one from 8 to 24 does not.
void draw_side_faces_of(const cell_frame& f) {
  if (!view.draw_side_faces) return;
  const world_cell& c = *f.cell;
  const int32_t near_depth = trunc_i32(f.near), far_depth = trunc_i32(f.far);
  const int32_t near_column = fixed(f.wall_near);
  // A left side faces the camera when its near edge projects to the right of its far edge. A block
  // without an up or down bitmap is open, so its sides can be seen from within and the facing test
  // is dropped.
  if (f.tile->left_bitmap != NO_BITMAP && (f.xln > f.xlf || lacks_a_face(f.tile))) {
    const world_cell* n = f.col > 0 ? solid_neighbour(f.row, f.col - 1) : nullptr;
    const bool hidden = n && c.up[0] <= n->up[2] && c.up[1] <= n->up[3] &&
                        c.down[0] >= n->down[2] && c.down[1] >= n->down[3];
    if (!hidden)
      draw_wall(f, f.tile->left_bitmap, {f.xlf, f.yu[1], f.yd[1], far_depth, 0, f.scale_far},
                {f.xln, f.yu[0], f.yd[0], near_depth, near_column, f.scale_near},
                f.tile->stretch_left);
  }
  if (f.tile->right_bitmap != NO_BITMAP && (f.xrn < f.xrf || lacks_a_face(f.tile))) {
    const world_cell* n =
        f.col < settings.world_columns - 1 ? solid_neighbour(f.row, f.col + 1) : nullptr;
    const bool hidden = n && n->up[0] >= c.up[2] && n->up[1] >= c.up[3] &&
                        n->down[0] <= c.down[2] && n->down[1] <= c.down[3];
    if (!hidden)
      draw_wall(f, f.tile->right_bitmap,
                {f.xrn, f.yu[2], f.yd[2], near_depth, near_column, f.scale_near},
                {f.xrf, f.yu[3], f.yd[3], far_depth, 0, f.scale_far}, f.tile->stretch_right);
  }
  // In a clipped cell the near edge is the cutting plane and not the real side, so there is no
  // near wall to draw.
  if (f.tile->near_bitmap != NO_BITMAP && !f.clipped) {
    const world_cell* n =
        f.row < settings.world_rows - 1 ? solid_neighbour(f.row + 1, f.col) : nullptr;
    const bool hidden = n && n->up[1] >= c.up[0] && n->up[3] >= c.up[2] &&
                        n->down[1] <= c.down[0] && n->down[3] <= c.down[2];
    if (!hidden)
      draw_wall(f, f.tile->near_bitmap, {f.xln, f.yu[0], f.yd[0], near_depth, 0, f.scale_near},
                {f.xrn, f.yu[2], f.yd[2], near_depth, near_column, f.scale_near},
                f.tile->stretch_near);
  }
}

// ---------------------------------------------------------------- editor overlay

bool is_cursor_cell(const cell_frame& f, int32_t cam_col) {
  // The marked cell lies four rows in front of the camera, in its column: with the camera in row
  // 50 it is row 46. Requiring a cell lets the overlay functions read f.cell without a test.
  return f.cell && f.row == camera.cam_row_now - 4 && f.col == cam_col;
}

void number_left_of(int32_t edge, int32_t y, int32_t value) {
  char text[16];
  // The printed length shifts the start left, so the number ends just before the edge whatever its
  // digits.
  const int n = std::snprintf(text, sizeof text, "%d", value);
  draw_editor_text(text, edge - EDITOR_CHAR_STEP * n - 2, y, view.editor_text_colour, 1);
}

void number_right_of(int32_t edge, int32_t y, int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  draw_editor_text(text, edge + 2, y, view.editor_text_colour, 1);
}

void number_centred(int32_t middle, int32_t y, int32_t value) {
  char text[16];
  const int n = std::snprintf(text, sizeof text, "%d", value);
  draw_editor_text(text, middle - 3 * n, y, view.editor_text_colour, 1);
}

uint8_t overlay_colour(const cell_frame& f, uint8_t mode) {
  return f.tile && mode == 1 ? view.editor_cursor_colour : view.editor_other_colour;
}

bool overlay_numbers(uint8_t mode) { return mode == 1 && !view.editor_hide_numbers; }

// Runs before the cell's faces are drawn, so the cell's own block can cover the far outline.
// overlay_second_half runs after them and leaves the near outline on top.
void overlay_first_half(const cell_frame& f, uint8_t mode) {
  const uint8_t colour = overlay_colour(f, mode);
  draw_vline(f.xlf, colour);
  draw_vline(f.xrf, colour);
  if (f.tile) {
    draw_hline(f.yu[1] - 1, f.xlf, f.xrf, colour);
    draw_hline(f.yd[1] + 1, f.xlf, f.xrf, colour);
  }
  if (!overlay_numbers(mode)) return;
  const world_cell& c = *f.cell;
  number_left_of(f.xlf, 2, c.up[0]);
  number_right_of(f.xrf, 2, c.up[2]);
  number_left_of(f.xlf, view.view_max_y - 9, c.down[0]);
  number_right_of(f.xrf, view.view_max_y - 9, c.down[2]);
}

void overlay_second_half(const cell_frame& f, uint8_t mode) {
  const uint8_t colour = overlay_colour(f, mode);
  draw_vline(f.xln, colour);
  draw_vline(f.xrn, colour);
  if (f.tile) {
    draw_hline(f.yu[0] - 1, f.xln, f.xrn, colour);
    draw_hline(f.yd[0] + 1, f.xln, f.xrn, colour);
  }
  if (!overlay_numbers(mode)) return;
  const world_cell& c = *f.cell;
  number_left_of(f.xln, 12, c.up[1]);
  number_right_of(f.xrn, 12, c.up[3]);
  number_left_of(f.xln, view.view_max_y - 19, c.down[1]);
  number_right_of(f.xrn, view.view_max_y - 19, c.down[3]);
  const int32_t middle = (f.xln + f.xrn) / 2;
  number_centred(middle, 25, c.tile);
  number_centred(middle, 55, c.light_a);
  number_centred(middle, 65, c.light_b);
  char text[32];
  std::snprintf(text, sizeof text, "(%d,%d)", f.row, f.col);
  draw_editor_text(text, f.xrn + 4, 30, view.editor_text_colour, 1);
}

// ---------------------------------------------------------------- the cell walk

void visit_cell(int32_t row, int32_t col, int32_t dist, double near, double far, int32_t cam_col,
                uint8_t mode) {
  cell_frame f{};
  f.row = row;
  f.col = col;
  f.dist = dist;
  f.near = near;
  f.far = far;
  if (row >= 0 && row < settings.world_rows && col >= 0 && col < settings.world_columns) {
    const int32_t index = row * settings.world_columns + col;
    f.cell = &level.world[index];
    f.tile = tile_of(f.cell->tile);
    f.list = level.tiles_obj ? &level.tiles_obj[index] : nullptr;
  }
  const bool has_objects = f.list && f.list->count > 0;
  // The game skips cells with nothing to draw before any projection. Editor modes go on, because
  // an empty cell may still need its outline.
  if (mode == 0 && !f.tile && !has_objects) return;
  set_up_cell(f);
  const bool overlay = mode != 0 && is_cursor_cell(f, cam_col);
  if (overlay) overlay_first_half(f, mode);
  if (f.tile) {
    // Uses the near depth left by clip_near: with perspective_distance 100, a cell starting at 60
    // sets the flag and one starting at 100 does not.
    f.perspective = settings.perspective_distance > f.near;
    draw_far_face(f);
    draw_up_down_faces(f);
  }
  // Objects go between the far, up and down faces, which lie behind them, and the side faces,
  // which may cover them. Changing this order changes what hides what.
  if (has_objects) draw_cell_objects(f);
  if (f.tile) draw_side_faces_of(f);
  if (overlay) overlay_second_half(f, mode);
}

}  // namespace

void set_view_size(int32_t max_y, int32_t max_x) {
  view.view_max_y = max_y;
  view.view_max_x = max_x;
  // The halving is done in integers first: max_x 319 gives 159 * 200 / 160 = 198, and max_y 199
  // gives 99 * 166 / 100 = 164.
  view.focal_x = (max_x / 2) * 200 / 160;
  view.focal_y = (max_y / 2) * 166 / 100;
  view.view_center_x = (max_x + 1) / 2;
  view.view_center_y = (max_y + 1) / 2;
  resize_background(settings.background_vscale * (max_y + 1) / 100,
                    settings.background_hscale * (max_x + 1) / 100);
}

void init_3d_engine() {
  view.shade_sprites = 0;
  view.shade_cells = 0;
  view.horizon_shift = 0;
  view.fog_rows = 8;
  view.fog_step = 1.0;
  init_sprite_font();
  // Buffers from an earlier call are released first, so the function can be run again after a
  // change of view size.
  if (renderer.quad_buffer) free_checked(renderer.quad_buffer);
  if (renderer.row_length_table) free_checked(renderer.row_length_table);
  renderer.quad_buffer =
      static_cast<uint8_t*>(alloc_tagged(QUAD_BUFFER_SIZE, "cua in init 3d engine"));
  renderer.row_length_table =
      static_cast<uint8_t*>(alloc_tagged(ROW_LENGTH_ENTRIES, "row lenght table in init 3d engine"));
  if (!renderer.quad_buffer || !renderer.row_length_table) engine_fatal(0, "Not enough memory!");
  const int32_t half = view.view_max_x / 2;
  // For each row distance, finds the largest number of cells whose outer edge still projects
  // inside the right half of the view, then adds 2 as a margin. With max_x 319, focal_x 198 and
  // cell_size 12, distance 5 has depth 70, where 4 cells fit, so 6 is stored. If none fits, 2
  // remains. The table must be rebuilt when the view width, focal length or cell size changes.
  for (int32_t d = 0; d < ROW_LENGTH_ENTRIES; ++d) {
    const double depth = d * settings.cell_size + 10;
    renderer.row_length_table[d] = 2;
    for (int32_t n = 100; n >= 1; --n) {
      if (n * settings.cell_size * double(view.focal_x) / depth + half < view.view_max_x) {
        renderer.row_length_table[d] = uint8_t(n + 2);
        break;
      }
    }
  }
}

void deinit_3d_engine() {
  free_checked(renderer.quad_buffer);
  free_checked(renderer.row_length_table);
  // Drops the freed pointers, so render_world returns early and a later init_3d_engine does not
  // free them again.
  renderer = {};
}

void render_reset_state() { camera = {}; }

void render_world(double cam_x, double cam_y, double cam_z, uint8_t mode) {
  if (!view.render_target || !renderer.row_length_table || !renderer.quad_buffer || !level.world ||
      settings.cell_size <= 0)
    return;
  camera.cam_x_now = cam_x;
  camera.cam_y_now = cam_y;
  camera.cam_z_now = cam_z;
  const double inverse = 1.0 / settings.cell_size;
  const int32_t cam_col = trunc_i32(cam_x * inverse);
  const int32_t cam_row = trunc_i32(cam_z * inverse);
  camera.cam_row_now = cam_row;
  const int32_t saved_center_y = view.view_center_y;
  // Applies only while this frame is drawn: a shift of 10 with view_max_y 199 lowers the centre by
  // 19 rows. The saved value must be put back at the end, or the shift would add up from frame to
  // frame.
  view.view_center_y += view.horizon_shift * view.view_max_y / 100;
  // Row distances index row_length_table, so the depth is held to its last entry, 30.
  const int32_t depth = std::min(view.view_depth, ROW_LENGTH_ENTRIES - 1);
  for (int32_t row = cam_row - depth; row <= cam_row; ++row) {
    const int32_t dist = cam_row - row;
    const double near = cam_z - (row + 1) * double(settings.cell_size);
    const double far = cam_z - row * double(settings.cell_size);
    // Rows whose far edge is nearer than the limit have nothing left after clipping. With
    // cell_size 12 and cam_z 100, the camera's own row 8 has its far edge at depth 4 and is
    // skipped; at cam_z 105 that depth is 9 and the row is clipped instead.
    if (far < NEAR_LIMIT) continue;
    const int32_t half = renderer.row_length_table[dist];
    // Going inward from both sides leaves the camera's column until last, so each cell is drawn
    // before the neighbour that can stand in front of it.
    for (int32_t col = cam_col - half; col < cam_col; ++col)
      visit_cell(row, col, dist, near, far, cam_col, mode);
    for (int32_t col = cam_col + half; col >= cam_col; --col)
      visit_cell(row, col, dist, near, far, cam_col, mode);
  }
  view.view_center_y = saved_center_y;
}
