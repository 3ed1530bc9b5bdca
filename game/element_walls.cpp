// Walls: rails, barriers that fall after enough hits, and spinners that let
// the ball pass and spin.
#include "engine/objects.h"
#include "game/game_rules.h"
#include "game/internal/elements.h"
#include "platform/plat.h"

namespace {

constexpr uint32_t SPINNER_BUSY_MS = 500;

// A scoring hit from the drain side; the barrier falls on its HitCount-th.
void barrier_hit(barrier_rec& ba) {
  play_sound(ba.sound);
  lcd_show(ba.LCD, 1000);
  rules.score += ba.Points;
  int32_t before = ba.hits;
  ba.hits += 1;
  if (before < ba.HitCount) return;
  ba.standing = 0;
  move_object(ba.object, 0.0, -100.0, 0.0);
  lcd_show(ba.LCD_Destroyed, 1000);
}

int barrier_segments(barrier_rec& ba, ball_body* b) {
  for (int j = 0; j < ba.line.count; ++j) {
    const line_seg* s = &ba.line.seg[j];
    if (segment_point_above(s, b->x, b->z) != 1) {
      // From the far side the barrier is a plain wall, tested on this
      // segment alone.
      ball_segment_bounce(s, b, b->radius, 0.5f);
      return 1;
    }
    if (!ball_segment_bounce(s, b, b->radius, 1.0f)) continue;
    if (b->vz > 0.4) {
      barrier_hit(ba);
      return 1;
    }
  }
  return 0;
}

void spinner_pass(spinner_rec& sp, const line_seg* s, const ball_body* b) {
  play_sound(sp.sound);
  lcd_show(sp.LCD, 800);
  rules.score += sp.Points;
  sp.busy = 1;
  sp.busy_until = plat::tick_ms() + SPINNER_BUSY_MS;
  bool down = segment_point_above(s, b->x, b->z) == 1;
  element_animate(sp.object, down ? sp.down_animation : sp.up_animation, 1);
}

// The segment of the pass line that the ball touches, or null.
const line_seg* spinner_touch(const spinner_rec& sp, const ball_body* b) {
  for (int j = 0; j < sp.line.count; ++j)
    if (point_segment_distance(&sp.line.seg[j], b->x, b->z, b->radius)) return &sp.line.seg[j];
  return nullptr;
}

}  // namespace

int rail_collide(ball_body* b, int) {
  for (int i = 0; i < table.rail_count; ++i)
    if (ball_line_bounce(&table.rails[i].line, b)) return 1;
  return 0;
}

int barrier_collide(ball_body* b, int ball) {
  for (int i = 0; i < table.barrier_count; ++i) {
    barrier_rec& ba = table.barriers[i];
    if (!ba.standing || !map_objects_overlap(table.balls[ball].object, ba.object)) continue;
    if (barrier_segments(ba, b)) return 1;
  }
  return 0;
}

int spinner_collide(ball_body* b, int ball) {
  uint32_t now = plat::tick_ms();
  for (int i = 0; i < table.spinner_count; ++i)
    if (table.spinners[i].busy && tick_passed(now, table.spinners[i].busy_until)) table.spinners[i].busy = 0;
  for (int i = 0; i < table.spinner_count; ++i) {
    spinner_rec& sp = table.spinners[i];
    const line_seg* s = nullptr;
    if (!sp.busy && map_objects_overlap(table.balls[ball].object, sp.object)) s = spinner_touch(sp, b);
    if (s) {
      spinner_pass(sp, s, b);
      return 1;
    }
    int right = ball_line_bounce(&sp.RightLine, b);
    int left = ball_line_bounce(&sp.LeftLine, b);
    if (right || left) return 1;
  }
  return 0;
}
