// Targets: SIMPLE targets score when hit and re-arm after a short while,
// GRAB targets hold the ball in their hot rectangle for a time; both step
// through their states and send their messages.
#include <climits>
#include <cmath>

#include "engine/objects.h"
#include "game/game_rules.h"
#include "game/internal/elements.h"
#include "game/internal/nudge.h"
#include "game/internal/triggers.h"
#include "platform/plat.h"

namespace {

constexpr uint32_t SIMPLE_REARM_MS = 400;
constexpr uint16_t SIMPLE_LCD_MS = 1000;

// The ball's position truncated toward zero; a value outside the integer
// range (or not a number) lies outside every rectangle.
int32_t truncate_position(float v) {
  // The negated test also catches a NaN, whose comparisons are all false. Converting an
  // out-of-range float would be undefined in C++; 2147483520 is the largest float below 2^31.
  if (!(v > -2147483520.0f && v < 2147483520.0f)) return INT32_MIN;
  return static_cast<int32_t>(v);
}

void grab_release(target_rec& t) {
  if (t.held_ball < 0 || t.held_ball >= BALL_SLOTS) return;
  ball_body& held = table.balls[t.held_ball].body;
  held.x = t.HotRect_x1 + std::fabs(t.HotRect_x2 - t.HotRect_x1) * 0.5f;
  // Puts the ball past the z2 edge, so that with z2 as the larger edge the hit test following in
  // targets_update does not grab it again: z2 40 and radius 4 give 45.
  held.z = t.HotRect_z2 + held.radius + 1.0f;
  // Adds 0 to 0.9 at random, so that releases differ.
  held.vx = static_cast<float>(t.Dx + (plat::rand() % 10) * 0.1);
  held.vz = static_cast<float>(t.Dy + (plat::rand() % 10) * 0.1);
  held.moving = 1;
}

void targets_release() {
  uint32_t now = plat::tick_ms();
  for (int i = 0; i < table.target_count; ++i) {
    target_rec& t = table.targets[i];
    if (!t.busy || !tick_passed(now, t.busy_until)) continue;
    // For a SIMPLE target, clearing busy is the whole re-arming; a GRAB target must also let its
    // ball go.
    t.busy = 0;
    if (t.type == TARGET_GRAB) grab_release(t);
  }
}

// The scoring part of a hit, shared by both types.
void target_score(int i, uint16_t lcd_ms) {
  target_rec& t = table.targets[i];
  t.activations += 1;
  play_sound(t.sound[t.state]);
  lcd_show(t.LCD[t.state], lcd_ms);
  rules.score += t.Points[t.state];
}

// Runs last in a hit, because advancing the state would change which sound, text and points
// target_score picks.
void target_signal(int i) {
  target_send_msg(i);
  if (table.targets[i].role == TARGET_SEND) target_advance_state(i);
}

int simple_hit(int i, ball_body* b) {
  target_rec& t = table.targets[i];
  if (!ball_line_bounce(&t.line, b)) return 0;
  // Once the Cycle is used up the ball still bounces, but 0 is returned, so the following targets
  // are tested as well.
  if (t.activations >= t.Cycle) return 0;
  target_score(i, SIMPLE_LCD_MS);
  t.busy_until = plat::tick_ms() + SIMPLE_REARM_MS;
  t.busy = 1;
  element_animate(t.object, t.animation, t.AnimLoop);
  target_signal(i);
  return 1;
}

int grab_hit(int i, ball_body* b, int ball) {
  target_rec& t = table.targets[i];
  bool inside = point_in_rect(t.HotRect_x1, t.HotRect_z1, t.HotRect_x2, t.HotRect_z2,
                              truncate_position(b->x), truncate_position(b->z));
  // A target that is occupied, used up or disabled by tilt still acts as a wall.
  if (!inside || t.busy || tilt.tilted || t.activations >= t.Cycle) return ball_line_bounce(&t.line, b);
  target_score(i, static_cast<uint16_t>(t.Delay));
  element_animate(t.object, t.animation, t.AnimLoop);
  t.busy_until = plat::tick_ms() + static_cast<uint32_t>(t.Delay);
  t.busy = 1;
  t.held_ball = ball;
  b->moving = 0;
  b->x = t.HotRect_x1 + std::fabs(t.HotRect_x2 - t.HotRect_x1) * 0.5f;
  b->z = t.HotRect_z1;
  target_signal(i);
  return 1;
}

}  // namespace

int point_in_rect(float x1, float z1, float x2, float z2, int32_t px, int32_t pz) {
  float lo_x = std::fmin(x1, x2), hi_x = std::fmax(x1, x2);
  float lo_z = std::fmin(z1, z2), hi_z = std::fmax(z1, z2);
  return px > lo_x && px < hi_x && pz > lo_z && pz < hi_z ? 1 : 0;
}

int targets_update(ball_body* b, int ball) {
  // Expired holds end first, so a target that is due can be hit again in this very call.
  targets_release();
  for (int i = 0; i < table.target_count; ++i) {
    target_rec& t = table.targets[i];
    // A SIMPLE target that is busy or tilted falls through to the last branch and only bounces the
    // ball.
    if (t.type == TARGET_SIMPLE && !t.busy && !tilt.tilted) {
      if (simple_hit(i, b)) return 1;
    } else if (t.type == TARGET_GRAB) {
      if (grab_hit(i, b, ball)) return 1;
    } else if (ball_line_bounce(&t.line, b)) {
      return 1;
    }
  }
  return 0;
}
