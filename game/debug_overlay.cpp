/*
 * Projects the table's collision outlines from world space to the screen and plots them straight
 * into the render target. debug_draw_collision first stores the camera in the overlay state, then
 * walks the table's elements; their outlines and rectangles break down into flat segments, which
 * are projected, checked against the view and drawn pixel by pixel. The camera must be stored
 * before anything is drawn through draw_flat, which reads it from there.
 */
#include "game/debug_overlay.h"

#include <cstdlib>
#include <utility>

#include "engine/view.h"
#include "game/ball.h"
#include "game/internal/private_state.h"
#include "game/table.h"
#include "game/table_view.h"

namespace {

constexpr uint8_t OVERLAY_COLOUR = 16;
constexpr float OVERLAY_HEIGHT = 1.0f;
constexpr double MIN_DEPTH = 5.0;
// Equals TELEPORTER_REACH in the teleporter code, so the square shows the real catching area;
// change both together.
constexpr float TELEPORTER_HALF_SIDE = 4.0f;

// The camera the outlines are seen from: this frame's, shakes included.
struct overlay_state {
  float cam_x = 0.0f, cam_y = 0.0f, cam_z = 0.0f;
};
overlay_state overlay;

// Both ends share one height because the outlines hold only x and z.
void draw_flat(float x1, float z1, float x2, float z2) {
  debug_draw_segment_3d(OVERLAY_COLOUR, overlay.cam_x, overlay.cam_y, overlay.cam_z, x1, OVERLAY_HEIGHT, z1,
                        x2, OVERLAY_HEIGHT, z2);
}

void draw_square(float x, float z, float half) { debug_draw_rect(x - half, z - half, x + half, z + half); }

void draw_flippers(const flipper_rec* side, int count) {
  // A flipper has one outline per frame, so the one drawn follows its current position.
  for (int i = 0; i < count; ++i) debug_draw_line_def(&side[i].outline[side[i].frame]);
}

void draw_targets() {
  for (int i = 0; i < table.target_count; ++i) {
    const target_rec& t = table.targets[i];
    debug_draw_line_def(&t.line);
    if (t.type == TARGET_GRAB) debug_draw_rect(t.HotRect_x1, t.HotRect_z1, t.HotRect_x2, t.HotRect_z2);
  }
}

void draw_balls_and_teleporters() {
  for (const ball_slot& slot : table.balls) {
    // Only in_play counts here, so a ball hidden inside a teleporter is still outlined.
    if (!slot.body.in_play) continue;
    const ball_body& b = slot.body;
    debug_draw_rect(b.x - b.radius / 2, b.z + b.radius, b.x + b.radius / 2, b.z - b.radius);
  }
  for (int i = 0; i < table.teleporter_count; ++i) {
    draw_square(table.teleporters[i].entry_x, table.teleporters[i].entry_z, TELEPORTER_HALF_SIDE);
    draw_square(table.teleporters[i].exit_x, table.teleporters[i].exit_z, TELEPORTER_HALF_SIDE);
  }
}

// A point seen from the camera; false when it is too close or behind it.
bool project(float cx, float cy, float cz, float x, float y, float z, int32_t* sx, int32_t* sy) {
  // The camera looks toward smaller z, so depth shrinks as z nears cz. The minimum also keeps the
  // divisions below away from zero.
  double depth = static_cast<double>(cz) - z;
  if (depth <= MIN_DEPTH) return false;
  // horizon_shift is a percentage of view_max_y: a shift of 10 with view_max_y 199 lowers the
  // centre by 19 rows, after integer division.
  int32_t centre_y = view.view_center_y + view.horizon_shift * view.view_max_y / 100;
  *sx = view.view_center_x + static_cast<int32_t>((x - cx) * view.focal_x / depth);
  *sy = centre_y - static_cast<int32_t>((y - cy) * view.focal_y / depth);
  return true;
}

// Tighter than the limits in debug_plot_pixel, so a line between two accepted points stays inside
// the view too.
bool inside_view(int32_t sx, int32_t sy) {
  return sx > 0 && sx < view.view_max_x - 2 && sy > 0 && sy < view.view_max_y - 2;
}

}  // namespace

void debug_overlay_reset_state() { overlay = {}; }

void debug_draw_collision() {
  // The shake offsets are added here so that the outlines stay on top of a shaken picture.
  overlay.cam_x = static_cast<float>(table.table_cam.x + table_view.side_shake.offset);
  overlay.cam_y = static_cast<float>(table.table_cam.y);
  overlay.cam_z = static_cast<float>(table.table_cam.z + table_view.forward_shake.offset);
  for (int i = 0; i < table.rail_count; ++i) debug_draw_line_def(&table.rails[i].line);
  for (int i = 0; i < table.barrier_count; ++i) debug_draw_line_def(&table.barriers[i].line);
  for (int i = 0; i < table.bumper_count; ++i) debug_draw_line_def(&table.bumpers[i].line);
  draw_flippers(table.right_flippers, table.right_flipper_count);
  draw_flippers(table.left_flippers, table.left_flipper_count);
  draw_targets();
  for (int i = 0; i < table.spinner_count; ++i) {
    debug_draw_line_def(&table.spinners[i].line);
    debug_draw_line_def(&table.spinners[i].RightLine);
    debug_draw_line_def(&table.spinners[i].LeftLine);
  }
  draw_balls_and_teleporters();
}

void debug_draw_line_def(const line_def* line) {
  for (int j = 0; j < line->count; ++j) {
    const line_seg& s = line->seg[j];
    draw_flat(s.x1, s.z1, s.x2, s.z2);
  }
}

void debug_draw_rect(float x1, float z1, float x2, float z2) {
  draw_flat(x1, z1, x2, z1);
  draw_flat(x2, z1, x2, z2);
  draw_flat(x2, z2, x1, z2);
  draw_flat(x1, z2, x1, z1);
}

void debug_draw_segment_3d(uint8_t colour, float cx, float cy, float cz, float x1, float y1, float z1,
                           float x2, float y2, float z2) {
  int32_t sx1, sy1, sx2, sy2;
  // Segments are not clipped: if either end is too near or outside the view, the whole segment is
  // left out.
  if (!project(cx, cy, cz, x1, y1, z1, &sx1, &sy1) || !project(cx, cy, cz, x2, y2, z2, &sx2, &sy2)) return;
  if (!inside_view(sx1, sy1) || !inside_view(sx2, sy2)) return;
  debug_draw_line(sx1, sy1, sx2, sy2, colour);
}

void debug_draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour) {
  // Plotting the start first covers a line of a single point, and also a start that the loops miss
  // by rounding after the ends are swapped.
  debug_plot_pixel(x1, y1, colour);
  int32_t dx = x2 - x1, dy = y2 - y1;
  if (dx == 0 && dy == 0) return;
  // Stepping along the longer axis leaves no gaps, and that axis differs by at least one, so the
  // slope division never divides by zero.
  if (std::abs(dx) >= std::abs(dy)) {
    if (x1 > x2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    // The slope is in thousandths, to stay in integers. From (10,10) to (14,12) it is 500, and x =
    // 13 gives y = 10 + 1500 / 1000 = 11.
    int32_t slope = (y2 - y1) * 1000 / (x2 - x1);
    for (int32_t x = x1; x <= x2; ++x) debug_plot_pixel(x, y1 + (x - x1) * slope / 1000, colour);
  } else {
    if (y1 > y2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    int32_t slope = (x2 - x1) * 1000 / (y2 - y1);
    for (int32_t y = y1; y <= y2; ++y) debug_plot_pixel(x1 + (y - y1) * slope / 1000, y, colour);
  }
}

void debug_plot_pixel(int32_t x, int32_t y, uint8_t colour) {
  if (x <= 0 || x >= view.view_max_x || y <= 0 || y >= view.view_max_y) return;
  // A row is view_max_x + 1 pixels long, since view_max_x is the index of the last column.
  view.render_target[static_cast<size_t>(y) * (view.view_max_x + 1) + x] = colour;
}
