/*
 * Advances the level's timed parts by dt. Animated bitmaps copy the current frame's picture into a
 * display entry, moving cells rewrite the heights of a world cell, and animated objects travel
 * between waypoints through move_object. Each public function walks one table in level and hands
 * its entries to a step helper, which keeps timers and positions in the entry itself, so nothing
 * is held here between ticks.
 */
#include "engine/animation.h"

#include <cmath>

#include "engine/engine_error.h"
#include "engine/objects.h"
#include "engine/world.h"

namespace {

// The frame after the current one, turning or looping at the ends.
int next_frame(animated_bitmap& a) {
  int next = a.direction == 0 ? a.current + 1 : a.current - 1;
  if (next >= a.frame_count) {
    if (a.ping_pong) {
      // Turns to the frame before the last, so the end frame is not shown twice: with 4 frames, 3
      // is followed by 2.
      next = a.frame_count - 2 < 0 ? 0 : a.frame_count - 2;
      a.direction = 1;
    } else {
      // Only a positive count runs down; a negative one loops for ever. With 2, the first end
      // restarts at frame 0 and the second stays on the last frame.
      if (a.repeats > 0) --a.repeats;
      next = a.repeats != 0 ? 0 : a.frame_count - 1;
    }
  } else if (next < 0) {
    a.direction = 0;
    if (a.repeats > 0) --a.repeats;
    next = a.repeats != 0 ? 1 : 0;
  }
  // A one-frame ping-pong animation has no frame 1 to turn to.
  if (next >= a.frame_count) next = a.frame_count - 1;
  return next;
}

// Shows frame `current` of the animation in its display entry.
void show_frame(const animated_bitmap& a) {
  int16_t source = a.frames[a.current];
  if (a.kind == 0) {
    if (source < 0 || source >= BITMAP_TABLE_SIZE || a.display < 0 || a.display >= BITMAP_TABLE_SIZE)
      return;
    // Only the picture fields are copied; the display entry keeps its own name, by which lookups
    // find it.
    const tile_bitmap& from = level.bitmap_index[source];
    tile_bitmap& to = level.bitmap_index[a.display];
    to.atlas_offset = from.atlas_offset;
    to.has_colour0 = from.has_colour0;
    to.blend = from.blend;
    to.bottom_aligned = from.bottom_aligned;
  } else {
    if (source < 0 || source >= SPRITE_BITMAP_TABLE_SIZE || a.display < 0 ||
        a.display >= SPRITE_BITMAP_TABLE_SIZE)
      return;
    const sprite_bitmap& from = level.sprite_bitmaps[source];
    sprite_bitmap& to = level.sprite_bitmaps[a.display];
    to.height = from.height;
    to.width = from.width;
    to.pixels = from.pixels;
  }
}

void step_bitmap(animated_bitmap& a, double dt) {
  a.timer -= dt;
  // A timer of exactly 0 still waits for the next tick. An animation without frames has nothing to
  // index.
  if (a.timer >= 0 || a.frame_count == 0) return;
  a.current = static_cast<uint8_t>(next_frame(a));
  // The overrun (the timer is negative here) lengthens the new frame's time.
  a.timer = a.delays[a.current] - a.timer;
  show_frame(a);
}

world_cell* cell_at(const mov_cell& m) {
  // A cell outside the world gives null; its altitude and waits still advance, but nothing is
  // written.
  if (m.row < 0 || m.row >= settings.world_rows || m.column < 0 ||
      m.column >= settings.world_columns)
    return nullptr;
  return &level.world[m.row * settings.world_columns + m.column];
}

void set_face(int16_t (&face)[4], double altitude) {
  for (int16_t& corner : face) corner = static_cast<int16_t>(std::trunc(altitude));
}

void start_moving_cell(mov_cell& m, world_cell* cell) {
  m.altitude = m.mode == 2 ? m.down_altitude : m.up_altitude;
  if (!cell) return;
  set_face(cell->up, m.up_altitude);
  set_face(cell->down, m.down_altitude);
}

void step_moving_cell(mov_cell& m, double dt) {
  world_cell* cell = cell_at(m);
  if (m.wait != NOT_WAITING) {
    m.wait -= dt;
    if (m.wait < 0) {
      m.wait = NOT_WAITING;
      // The next stop is chosen only when the wait runs out, and movement towards it begins on the
      // following tick.
      m.current = static_cast<uint8_t>(m.current + 1 >= m.frame_count ? 0 : m.current + 1);
    }
    return;
  }
  if (m.altitude == NOT_STARTED) return start_moving_cell(m, cell);

  double target = m.altitudes[m.current];
  // A speed of 100 with dt 0.9 moves 9 units.
  double step = m.speeds[m.current] * dt * 0.1;
  if (m.altitude > target) {
    m.altitude -= step;
    // Clamping stops the cell exactly at its target however large the step, and starts that stop's
    // delay.
    if (m.altitude <= target) {
      m.altitude = target;
      m.wait = m.delays[m.current];
    }
  } else {
    m.altitude += step;
    if (m.altitude >= target) {
      m.altitude = target;
      m.wait = m.delays[m.current];
    }
  }
  if (!cell) return;
  cell->tile = m.tile;
  if (m.mode == 0 || m.mode == 1) set_face(cell->up, m.altitude);
  if (m.mode == 0 || m.mode == 2) {
    // In mode 0 the faces keep their distance: with up 100 and down 60, an altitude of 80 puts the
    // lower face at 40.
    double thickness = m.up_altitude - m.down_altitude;
    if (thickness < 0) engine_error("The height of a moving cell is wrong!");
    set_face(cell->down, m.altitude - thickness);
  }
}

void step_animated_object(ani_object& a, double dt) {
  // Both 0 and NOT_WAITING mean the object is free to move.
  if (a.wait != 0 && a.wait != NOT_WAITING) {
    a.wait -= dt;
    if (a.wait < 0) a.wait = 0;
    return;
  }
  int16_t object = a.sprite;
  if (a.waypoint_count == 0 || object <= 0 || object >= OBJECT_TABLE_SIZE) return;
  a.time_left -= dt;
  if (a.time_left > 0) {
    const map_object& o = level.objects[object];
    int k = a.current;
    // Index k holds the velocity of the leg that leaves waypoint k, not of the one that arrives
    // there.
    move_object(object, o.x + a.vx[k] * dt, o.y + a.vy[k] * dt, o.z + a.vz[k] * dt);
    return;
  }
  // Read before the index advances, so the pause after a leg comes from the waypoint it started
  // at.
  a.wait = a.delay[a.current];
  a.current = static_cast<uint8_t>(a.current + 1 >= a.waypoint_count ? 0 : a.current + 1);
  a.time_left = a.travel[a.current];
  int k = a.current;
  // Landing exactly on the waypoint keeps rounding errors from adding up.
  move_object(object, a.x[k], a.y[k], a.z[k]);
}

}  // namespace

void update_animated_bitmaps(double dt) {
  for (int32_t i = 0; i < level.animated_bitmap_count; ++i)
    if (level.animated_bitmap_index[i].active) step_bitmap(level.animated_bitmap_index[i], dt);
}

void update_moving_cells(double dt) {
  for (int32_t i = 0; i < level.mov_cell_count; ++i) step_moving_cell(level.mov_cell_index[i], dt);
}

void update_animated_objects(double dt) {
  for (int32_t i = 0; i < level.ani_object_count; ++i)
    step_animated_object(level.Ani_Objects_Index[i], dt);
}
