// Elements that swallow a ball and give it back later: teleporters (out at
// their exit) and drop holes (out where they caught it).
#include <cmath>

#include "engine/objects.h"
#include "game/game_rules.h"
#include "game/internal/elements.h"
#include "game/internal/nudge.h"
#include "game/internal/triggers.h"
#include "platform/plat.h"

namespace {

constexpr float TELEPORTER_REACH = 4.0f;
constexpr float TELEPORTER_EXIT_VX = 0.04f;
constexpr float TELEPORTER_EXIT_VZ = 0.5f;

// Hides the ball and records when to let it out. The body stays in play at the entry, and busy
// keeps the teleporter from taking another ball meanwhile.
void teleporter_swallow(int i, ball_body* b, int ball) {
  teleporter_rec& tp = table.teleporters[i];
  play_sound(tp.sound);
  lcd_show(tp.LCD, static_cast<uint16_t>(tp.Delay));
  rules.score += tp.Points;
  move_object(static_cast<int16_t>(table.balls[ball].object), 0.0, -999.0, 0.0);
  b->moving = 0;
  // ball_place_object runs again in the same sub-step; without this flag it would bring the object
  // back into sight.
  table.balls[ball].visible = 0;
  tp.busy = 1;
  tp.held_ball = static_cast<int16_t>(ball);
  tp.release_tick = plat::tick_ms() + static_cast<uint32_t>(tp.Delay);
  teleporter_send_msg(i);
}

void drophole_catch(drophole_rec& hole, ball_body* b, int ball) {
  hole.release_tick = plat::tick_ms() + static_cast<uint32_t>(hole.Delay);
  hole.state = 1;
  hole.held_ball = ball;
  b->x = hole.x;
  // The ball waits at the hole's edge on the smaller z side, the same spot it is released from.
  b->z = hole.z - hole.Radius;
  b->moving = 0;
  play_sound(hole.sound);
  lcd_show(hole.LCD, static_cast<uint16_t>(hole.Delay));
  rules.score += hole.Points;
}

void drophole_release(drophole_rec& hole) {
  // A bad ball index skips only the ball; the hole is still freed below.
  if (hole.held_ball >= 0 && hole.held_ball < BALL_SLOTS) {
    ball_body& held = table.balls[hole.held_ball].body;
    held.x = hole.x;
    held.z = hole.z - hole.Radius;
    held.vx = hole.Dx;
    held.vz = hole.Dy;
    held.moving = 1;
  }
  hole.state = 0;
}

}  // namespace

int teleporter_enter(ball_body* b, int ball) {
  if (tilt.tilted) return 0;
  for (int i = 0; i < table.teleporter_count; ++i) {
    const teleporter_rec& tp = table.teleporters[i];
    if (tp.busy) continue;
    // Both limits are strict, giving a square 8 units wide: with entry_x 100, an x of 103.9 is
    // caught and 104 is not.
    if (std::fabs(b->x - tp.entry_x) < TELEPORTER_REACH &&
        std::fabs(b->z - tp.entry_z) < TELEPORTER_REACH) {
      teleporter_swallow(i, b, ball);
      return 1;
    }
  }
  return 0;
}

// Ignores its arguments and frees any teleporter that is due, whichever ball it holds.
// balls_update calls it before the step, so a ball released for its own slot moves in the same
// tick.
int teleporter_release_balls(ball_body*, int) {
  uint32_t now = plat::tick_ms();
  for (int i = 0; i < table.teleporter_count; ++i) {
    teleporter_rec& tp = table.teleporters[i];
    if (!tp.busy || !tick_passed(now, tp.release_tick)) continue;
    if (tp.held_ball >= 0 && tp.held_ball < BALL_SLOTS) {
      ball_slot& slot = table.balls[tp.held_ball];
      slot.body.x = tp.exit_x;
      slot.body.y = tp.exit_y;
      slot.body.z = tp.exit_z;
      slot.body.vx = TELEPORTER_EXIT_VX;
      slot.body.vy = 0.0f;
      slot.body.vz = TELEPORTER_EXIT_VZ;
      slot.body.moving = 1;
      slot.visible = 1;
    }
    tp.busy = 0;
    tp.release_tick = 0;
  }
  return 1;
}

int drophole_contains_ball(const ball_body* b, const drophole_rec* hole) {
  // The tested centre is shifted by the ball's radius. With Radius 6 and a ball radius of 4, a
  // ball just released lies 10 away, so it is not caught again on the spot.
  return point_distance_2d(b->x, b->z, hole->x, hole->z + b->radius) < hole->Radius ? 1 : 0;
}

int drophole_update(ball_body* b, int ball) {
  uint32_t now = plat::tick_ms();
  for (int i = 0; i < table.drophole_count; ++i) {
    drophole_rec& hole = table.dropholes[i];
    // State 0 is an empty hole and 1 an occupied one. A catch returns at once, so later holes that
    // are due wait for the next call.
    if (hole.state == 0 && map_objects_overlap(table.balls[ball].object, hole.object) &&
        drophole_contains_ball(b, &hole)) {
      drophole_catch(hole, b, ball);
      return 1;
    }
    if (hole.state == 1 && tick_passed(now, hole.release_tick)) drophole_release(hole);
  }
  return 0;
}
