// Pops and bumpers: elements that kick the ball away.
#include <cmath>
#include <cstring>

#include "engine/objects.h"
#include "game/game_rules.h"
#include "game/internal/elements.h"
#include "game/internal/nudge.h"

namespace {

constexpr float POP_MAX_SPEED = 3.0f;
constexpr double PI_APPROX = 3.141592654;

// A pop's text shows only when it is more than one character and does not
// start with a blank.
bool pop_text_shown(const char* text) { return std::strlen(text) > 1 && text[0] != ' '; }

}  // namespace

void element_animate(int object, int16_t animation, int32_t repeats) {
  // A negative animation number means that the element has none.
  if (animation >= 0) asign_animation_to_object(object, animation, static_cast<int16_t>(repeats), 0);
}

// Keeps the incoming speed, adds Strength and sends the ball along the opposite of its bearing to
// the pop. A velocity of (1.2, 1.6) has speed 2, so Strength 0.5 gives 2.5. The cap of 3 exceeds
// the per-axis limit, which integrate applies only after the next move.
void pop_bounce(ball_body* b, const pop_rec* pop) {
  double speed = std::sqrt(static_cast<double>(b->vx) * b->vx + static_cast<double>(b->vz) * b->vz) +
                 pop->Strength;
  if (speed > POP_MAX_SPEED) speed = POP_MAX_SPEED;
  double a = point_bearing_2d(b->x, b->z, pop->x, pop->z) + PI_APPROX;
  b->vx = static_cast<float>(speed * std::cos(a));
  b->vz = static_cast<float>(speed * std::sin(a));
}

void pop_set_anim() {
  for (int i = 0; i < table.pop_count; ++i) {
    if (!table.pops[i].anim_pending) continue;
    element_animate(table.pops[i].object, table.pops[i].animation, 1);
    table.pops[i].anim_pending = 0;
  }
}

int pops_collide(ball_body* b, int ball) {
  int ball_object = table.balls[ball].object;
  for (int i = 0; i < table.pop_count; ++i) {
    pop_rec& pop = table.pops[i];
    if (tilt.tilted || !map_objects_overlap(ball_object, pop.object)) continue;
    if (obj_distance_3d(pop.object, ball_object) >= pop.Radius + b->radius) continue;
    pop_bounce(b, &pop);
    play_sound(pop.sound);
    // The animation is only marked here; pop_set_anim starts it in a later call that finds no pop
    // hit.
    pop.anim_pending = 1;
    if (pop_text_shown(pop.LCD)) lcd_show(pop.LCD, 500);
    rules.score += pop.Points;
    return 1;
  }
  pop_set_anim();
  return 0;
}

int bumper_collide(ball_body* b, int ball) {
  // Measured before the loop, because the bounce tests may change the velocity and the kick must
  // scale with the arriving speed.
  double speed = std::sqrt(static_cast<double>(b->vx) * b->vx + static_cast<double>(b->vz) * b->vz);
  int touched = 0;
  for (int i = 0; i < table.bumper_count; ++i) {
    bumper_rec& bu = table.bumpers[i];
    if (!map_objects_overlap(table.balls[ball].object, bu.object)) continue;
    // HotLine counts from 1: a value of 3 means seg[2]. Outside 1 to count, the bumper has no
    // kicking segment and acts as a plain wall.
    bool has_hot = bu.HotLine >= 1 && bu.HotLine <= bu.line.count;
    if (!tilt.tilted && has_hot && ball_segment_bounce(&bu.line.seg[bu.HotLine - 1], b, b->radius, 1.0f)) {
      play_sound(bu.sound);
      lcd_show(bu.LCD, 500);
      b->vx = static_cast<float>(bu.Dx * speed);
      b->vz = static_cast<float>(bu.Dy * speed);
      // Restarts from the sub-step's start and moves by a whole tick's velocity: prev_x 50 with vx
      // -2 gives 48.
      b->x = b->prev_x + b->vx;
      b->z = b->prev_z + b->vz;
      rules.score += bu.Points;
      element_animate(bu.object, bu.animation, 1);
      return 1;
    }
    // Reached when the kick did not happen, also under tilt. Plain contacts do not end the loop,
    // so several bumpers can act on the ball.
    touched |= ball_line_bounce(&bu.line, b);
  }
  return touched;
}
