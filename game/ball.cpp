/*
 * Moves the balls in play through ten sub-steps per tick and keeps their engine objects and
 * rolling frames in step. In a sub-step the elements react first, then gravity and the borders,
 * and last the position advances by a tenth of the velocity. Handlers change the shared ball body
 * directly, so a later one sees what an earlier one did.
 */
#include "game/ball.h"

#include <cmath>

#include "engine/objects.h"
#include "game/flipper.h"
#include "game/game_rules.h"
#include "game/internal/elements.h"
#include "game/table.h"
#include "platform/plat.h"

namespace {

constexpr double BORDER_RESTITUTION = -0.7;
constexpr float STEP_FRACTION = 0.1f;
constexpr float ROLL_FRAME_DISTANCE = 8.0f;
constexpr int ROLL_FRAMES = 10;

// Every kind of element tests the ball, in this fixed order, whatever the
// others found.
void elements_collide(ball_body* b, int ball) {
  targets_update(b, ball);
  teleporter_enter(b, ball);
  pops_collide(b, ball);
  drophole_update(b, ball);
  rail_collide(b, ball);
  barrier_collide(b, ball);
  flippers_collide(b, ball);
  bumper_collide(b, ball);
  spinner_collide(b, ball);
}

// The borders at both sides and at the top; the drain is the bottom.
void borders_collide(ball_body* b, int ball) {
  if (b->x <= table.Table_x_min) {
    // Placing the ball one unit inside keeps the same border from firing again next sub-step. A vx
    // of -2 comes back as 1.4.
    b->x = static_cast<float>(table.Table_x_min + 1);
    b->vx = static_cast<float>(BORDER_RESTITUTION * b->vx);
    play_sound(table.ball_hit_snd);
  } else if (b->x >= table.Table_x_max) {
    b->x = static_cast<float>(table.Table_x_max - 1);
    b->vx = static_cast<float>(BORDER_RESTITUTION * b->vx);
    play_sound(table.ball_hit_snd);
  } else if (b->z <= table.Table_z_min) {
    b->z = static_cast<float>(table.Table_z_min + 1);
    b->vz = static_cast<float>(BORDER_RESTITUTION * b->vz);
    play_sound(table.ball_hit_snd);
  } else if (b->z >= table.Table_z_max - 11 && b->in_play) {
    ball_drained(b, ball);
  }
}

float clamp_speed(float v) {
  if (std::fabs(v) > 2.2) return v < 0 ? -BALL_MAX_SPEED : BALL_MAX_SPEED;
  return v;
}

void integrate(ball_body* b, int ball) {
  if (b->moving) {
    // The move uses the speed before clamping, so a kick to vx 3 carries the ball 0.3 once, and
    // later sub-steps at most 0.22.
    b->x += STEP_FRACTION * b->vx;
    b->y += STEP_FRACTION * b->vy;
    b->z += STEP_FRACTION * b->vz;
  }
  ball_place_object(&table.balls[ball]);
  b->vx = clamp_speed(b->vx);
  b->vy = clamp_speed(b->vy);
  b->vz = clamp_speed(b->vz);
  if (b->moving) {
    // For a non-negative random number the nudge runs from -0.00004 to 0.00005.
    double jitter = (5 - plat::rand() % 10) * 0.0001 * 0.1;
    b->x = static_cast<float>(b->x + jitter);
    b->z = static_cast<float>(b->z + jitter);
  }
}

}  // namespace

void ball_place_object(const ball_slot* slot) {
  const ball_body& b = slot->body;
  double y = slot->visible ? b.y : b.y - 999.0;
  move_object(static_cast<int16_t>(slot->object), b.x, y, static_cast<double>(b.z) + b.radius);
}

void ball_step(ball_body* b, int ball) {
  for (int step = 0; step < BALL_SUBSTEPS; ++step) {
    // bumper_collide restarts the ball from this position, so it must be saved before the elements
    // run.
    b->prev_x = b->x;
    b->prev_z = b->z;
    elements_collide(b, ball);
    // Adds 0.0007 per sub-step, 0.007 over a tick; a held ball gathers no speed.
    if (b->moving) b->vz = static_cast<float>(b->vz + BALL_GRAVITY * 0.1);
    borders_collide(b, ball);
    // Tested after the borders, so a ball taken out of play in this sub-step is not moved.
    if (b->in_play) integrate(b, ball);
  }
}

void ball_roll_anim(ball_slot* slot) {
  asign_animation_to_object(slot->object, table.ball_roll_animation, -1, slot->roll_frame);
  slot->roll_speed = std::fabs(slot->body.vx + slot->body.vz);
  slot->roll_acc += slot->roll_speed;
  if (slot->roll_acc > ROLL_FRAME_DISTANCE) {
    // The excess is dropped: at a steady roll_speed of 2 the sum reaches 10 on the fifth tick, and
    // the frame advances once.
    slot->roll_acc = 0.0f;
    slot->roll_frame = (slot->roll_frame + 1) % ROLL_FRAMES;
  }
}

void balls_update() {
  for (int i = 0; i < BALL_SLOTS; ++i) {
    ball_slot* slot = &table.balls[i];
    if (!slot->body.in_play) continue;
    teleporter_release_balls(&slot->body, i);
    ball_step(&slot->body, i);
    ball_roll_anim(slot);
  }
}
