#include "game/flipper.h"

#include <cmath>

#include "engine/objects.h"
#include "game/game_rules.h"
#include "game/internal/flipper_state.h"
#include "platform/plat.h"

flipper_state flippers;

namespace {

constexpr uint32_t FLIPPER_GUARD_MS = 500;
constexpr float FLIPPER_RESTITUTION = 0.4f;

// The ball is caught between the resting outline and the top outline of a
// rising flipper: it leaves at an angle that depends on where along the top
// segment it lies, at the speed of the current frame.
int flipper_kick(const flipper_rec* f, const line_seg& top, ball_body* b) {
  double span = static_cast<double>(top.x1) - top.x2;
  // A vertical top segment gives no position along it: the kick takes the
  // base angle alone.
  double angle = 30.0;
  if (span != 0.0) angle += (120.0 / span) * ((b->x - top.x2) / span);
  double k = f->kick_speed[f->frame];
  b->vx = static_cast<float>(k * std::sin(angle));
  b->vz = static_cast<float>(-std::fabs(k * std::cos(angle)));
  b->z = static_cast<float>(b->z - 0.1);
  return 1;
}

// Rising: only segment j of the resting and the top outline count.
int flipper_rising(const flipper_rec* f, int j, ball_body* b) {
  const line_def& rest = f->outline[0];
  const line_def& top = f->outline[f->NoFrames - 1];
  flippers.flipper_guard_tick = plat::tick_ms() + FLIPPER_GUARD_MS;
  if (j >= rest.count || j >= top.count) return 0;
  line_seg below = rest.seg[j];
  below.z1 += 1.0f;
  below.z2 += 1.0f;
  if (segment_point_above(&below, b->x, b->z) == 1) return 0;
  if (segment_point_above(&top.seg[j], b->x, b->z) != 1) return 0;
  return flipper_kick(f, top.seg[j], b);
}

// The outline a flipper that is not rising is solid with.
const line_def* flipper_wall(const flipper_rec* f) {
  bool falling = f->state == FLIPPER_FALLING;
  if (falling && tick_passed(plat::tick_ms(), flippers.flipper_guard_tick) && f->frame != f->NoFrames - 1)
    return &f->outline[0];
  return &f->outline[f->frame];
}

}  // namespace

int flipper_press(flipper_rec* f) {
  f->state = FLIPPER_RISING;
  if (flippers.flipper_sound_armed) {
    play_sound(f->sound);
    flippers.flipper_sound_armed = 0;
  }
  return 1;
}

void flipper_animate(flipper_rec* f) {
  if (f->state == FLIPPER_RISING) {
    if (f->frame < f->NoFrames - 1) {
      f->prev_frame = f->frame;
      f->frame += 1;
    } else {
      f->state = FLIPPER_FALLING;
    }
  } else if (f->state == FLIPPER_FALLING) {
    if (f->frame > 0) {
      f->prev_frame = f->frame;
      f->frame -= 1;
    } else {
      f->state = FLIPPER_REST;
      flippers.flipper_sound_armed = 1;
    }
  }
  asign_animation_to_object(f->object, f->animation, -1, f->frame);
}

int flipper_collide(flipper_rec* f, ball_body* b, int ball) {
  if (!map_objects_overlap(table.balls[ball].object, f->object)) return 0;
  const line_def& current = f->outline[f->frame];
  for (int j = 0; j < current.count; ++j) {
    if (f->state == FLIPPER_RISING) return flipper_rising(f, j, b);
    const line_def* wall = flipper_wall(f);
    if (j >= wall->count) continue;
    if (ball_segment_bounce(&wall->seg[j], b, b->radius, FLIPPER_RESTITUTION)) return 1;
  }
  return 0;
}

int flippers_collide(ball_body* b, int ball) {
  for (int i = 0; i < table.right_flipper_count; ++i)
    if (flipper_collide(&table.right_flippers[i], b, ball)) return 1;
  for (int i = 0; i < table.left_flipper_count; ++i)
    if (flipper_collide(&table.left_flippers[i], b, ball)) return 1;
  return 0;
}
