/*
 * Turns a nudge into a shake of the view and a random push on every ball slot, and starts the tilt
 * with its text, sound and end time. Both nudges first pass the same counter, so one that comes
 * during the cooldown neither shakes nor pushes. The counter and the tilt share one record, which
 * other modules can read.
 */
#include "game/internal/nudge.h"

#include "game/ball.h"
#include "game/game_rules.h"
#include "game/game_tick.h"
#include "game/table.h"
#include "game/table_view.h"
#include "platform/plat.h"

tilt_state tilt;

namespace {

constexpr uint16_t TILT_MS = 8000;
constexpr double NUDGE_SPEED = 0.00001;  // per unit of rand()

// Counts a nudge in the tilt window; false while the last one cools down.
bool nudge_count_one() {
  uint32_t now = plat::tick_ms();
  if (!deadline_passed(now, tilt.nudge_cooldown_end)) return false;
  // Only the first nudge of a count sets the window, so later ones do not prolong it: a first
  // nudge at 1000 ms ends it at 1500.
  if (tilt.nudge_count == 0) tilt.nudge_window_end = now + NUDGE_WINDOW_MS;
  tilt.nudge_count += 1;
  tilt.nudge_cooldown_end = now + NUDGE_COOLDOWN_MS;
  return true;
}

}  // namespace

void nudge_side(int direction) {
  if (!nudge_count_one()) return;
  shake_start(&table_view.side_shake, direction == NUDGE_LEFT ? SHAKE_LEFT : SHAKE_RIGHT);
  for (ball_slot& slot : table.balls) {
    double push = plat::rand() * NUDGE_SPEED;
    slot.body.vx = static_cast<float>(direction == NUDGE_LEFT ? slot.body.vx - push : slot.body.vx + push);
  }
}

void nudge_forward() {
  if (!nudge_count_one()) return;
  shake_start(&table_view.forward_shake, 0);
  for (ball_slot& slot : table.balls)
    slot.body.vz = static_cast<float>(slot.body.vz - plat::rand() * NUDGE_SPEED);
}

void tilt_start() {
  lcd_show(table.TiltLCD, TILT_MS);
  tilt.tilt_end = plat::tick_ms() + TILT_MS;
  tilt.tilted = 1;
  play_sound(table.TiltSnd);
}
