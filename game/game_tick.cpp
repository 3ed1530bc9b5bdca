#include "game/game_tick.h"

#include "engine/animation.h"
#include "engine/view.h"
#include "engine/world.h"
#include "game/ball.h"
#include "game/flipper.h"
#include "game/game_hooks.h"
#include "game/game_rules.h"
#include "game/internal/geometry.h"
#include "game/internal/nudge.h"
#include "game/internal/triggers.h"
#include "game/table.h"
#include "game/table_view.h"
#include "platform/plat.h"

step_state step;

namespace {

constexpr double ANIMATION_SCALE = 3.0;
constexpr double LCD_BOX_SPEED = 0.005;  // of the view width per slide
constexpr int16_t LCD_BOX_LEFT = 10;
constexpr float PLUNGER_STEP = 0.1f;
constexpr double PLUNGER_LAUNCH_POWER = 1.8;
constexpr uint16_t CREDIT_MS = 2500;
constexpr float LIFT_SPEED = 1.0f;

bool slot_down(int slot) { return step.input_player.control[slot] != 0; }

void animate_engine() {
  double dt = step.step_dt * ANIMATION_SCALE;
  update_animated_bitmaps(dt);
  update_moving_cells(dt);
  update_animated_objects(dt);
}

// The LCD line sweeps between x 10 and about a fifth of the view width.
void slide_lcd_box() {
  if (step.game_ticks % 4 != 0) return;
  if (table_view.lcd_box.x < LCD_BOX_LEFT)
    step.lcd_box_step = static_cast<float>(view.view_max_x * LCD_BOX_SPEED);
  else if (table_view.lcd_box.x > view.view_max_x / 5)
    step.lcd_box_step = static_cast<float>(-(view.view_max_x * LCD_BOX_SPEED));
  table_view.lcd_box.x = static_cast<int16_t>(table_view.lcd_box.x + step.lcd_box_step);
}

void animate_flippers() {
  for (int i = 0; i < table.right_flipper_count; ++i) flipper_animate(&table.right_flippers[i]);
  for (int i = 0; i < table.left_flipper_count; ++i) flipper_animate(&table.left_flippers[i]);
}

void run_timers(uint32_t now) {
  if (deadline_passed(now, play.plunger_lock_end)) play.plunger_locked = 0;
  if (play.ball_lost_waiting && deadline_passed(now, play.ball_lost_end)) {
    play.ball_lost_waiting = 0;
    if (!game_hook().attract_active()) launcher_load_ball();
  }
}

void check_nudges(uint32_t now) {
  if (deadline_passed(now, tilt.nudge_window_end))
    tilt.nudge_count = 0;
  else if (tilt.nudge_count >= NUDGES_TO_TILT && !play.ball_in_launcher && !tilt.tilted)
    tilt_start();
}

void show_next_credit(uint32_t now) {
  if (!deadline_passed(now, step.credit_next_tick)) return;
  int count = game_hook().credit_count();
  // Without credit lines there is nothing to show and nothing to wrap at.
  if (count <= 0) return;
  if (step.credit_index < 0 || step.credit_index >= count) step.credit_index = 0;
  lcd_show_any(game_hook().credit_line(step.credit_index), CREDIT_MS);
  step.credit_next_tick = now + CREDIT_MS;
  step.credit_index = static_cast<int16_t>((step.credit_index + 1) % count);
}

// The autopilot flips when ball 0 reaches a flipper from the side it kicks.
void autopilot_flippers() {
  const ball_slot& ball = table.balls[0];
  for (int i = 0; i < table.left_flipper_count; ++i) {
    const flipper_rec& f = table.left_flippers[i];
    if (map_objects_overlap(ball.object, f.object) &&
        ball.body.x > level.objects[f.object].x + plat::rand() % 10)
      flipper_press(&table.left_flippers[i]);
  }
  for (int i = 0; i < table.right_flipper_count; ++i) {
    const flipper_rec& f = table.right_flippers[i];
    if (map_objects_overlap(ball.object, f.object) &&
        ball.body.x < level.objects[f.object].x - plat::rand() % 10)
      flipper_press(&table.right_flippers[i]);
  }
}

void attract_play(uint32_t now) {
  show_next_credit(now);
  if (rules.balls_in_play < 1) ball_launch(PLUNGER_MAX_POWER);
  autopilot_flippers();
}

void plunger_control() {
  bool ready = play.ball_in_launcher && !play.plunger_locked;
  if (slot_down(SLOT_PLUNGER)) {
    if (ready && step.plunger_power < PLUNGER_MAX_POWER) step.plunger_power += PLUNGER_STEP;
    return;
  }
  if (!ready) return;
  if (step.plunger_power > PLUNGER_LAUNCH_POWER) {
    ball_launch(step.plunger_power);
    play.ball_in_launcher = 0;
  }
  step.plunger_power = 0.0f;
}

void player_controls() {
  if (slot_down(SLOT_NUDGE_FORWARD)) nudge_forward();
  if (slot_down(SLOT_LEFT_FLIPPERS))
    for (int i = 0; i < table.left_flipper_count; ++i) flipper_press(&table.left_flippers[i]);
  if (slot_down(SLOT_RIGHT_FLIPPERS))
    for (int i = 0; i < table.right_flipper_count; ++i) flipper_press(&table.right_flippers[i]);
  if (slot_down(SLOT_LIFT))
    for (ball_slot& slot : table.balls) slot.body.vz -= LIFT_SPEED;
  if (slot_down(SLOT_NUDGE_LEFT)) nudge_side(NUDGE_LEFT);
  if (slot_down(SLOT_NUDGE_RIGHT)) nudge_side(NUDGE_RIGHT);
  plunger_control();
}

void play_step(uint32_t now) {
  animate_engine();
  slide_lcd_box();
  animate_flippers();
  run_timers(now);
  if (!play.ball_lost_waiting) balls_update();
  check_nudges(now);
  if (deadline_passed(now, tilt.tilt_end) || play.ball_lost_waiting) tilt.tilted = 0;
  if (game_hook().attract_active())
    attract_play(now);
  else if (!play.ball_lost_waiting && !tilt.tilted)
    player_controls();
}

// A finished game is handled once: the table goes, the score is offered to
// the high-score table, and without a new high score attract mode starts.
// The table gets `score`, not `shown_score`: the shown score only rolls
// toward the real one, a step per drawn frame, and may still lag behind it
// when the game ends (points scored just before the last drain, or frames
// not drawn at all), so the player would lose the points not yet shown.
void end_of_game() {
  if (rules.game_end_handled || game_hook().attract_active() || play.ball_lost_waiting ||
      play.ball_lost_end == 0 || rules.balls_left != 0 || game_hook().menu_shown())
    return;
  rules.game_end_handled = 1;
  play.ball_in_launcher = 0;
  table_unload();
  if (!game_hook().hiscores_insert(rules.score)) game_hook().attract_start();
  game_hook().bindings_set();
}

}  // namespace

bool deadline_passed(uint32_t now, uint32_t deadline) {
  return deadline == 0 || tick_passed(now, deadline);
}

void game_tick() {
  step.game_ticks += 1;
  if (table.table_loaded && !game_hook().menu_shown() && !step.game_paused) play_step(plat::tick_ms());
  end_of_game();
}
