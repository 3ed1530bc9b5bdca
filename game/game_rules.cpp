/*
 * Carries a game from its first ball to its last through two counts: balls_left, the balls still
 * to be played, and balls_in_play, those on the table now. ball_launch raises the second and
 * ball_drained lowers it; when the last one drains, game_ball_lost takes one from balls_left, and
 * at 0 game_over closes the game. In attract mode a drain costs nothing.
 */
#include "game/game_rules.h"

#include <cstring>

#include "engine/objects.h"
#include "game/game_settings.h"
#include "game/internal/nudge.h"
#include "game/internal/triggers.h"
#include "platform/plat.h"

rules_state rules;
play_state play;

namespace {

constexpr uint16_t BALL_LOST_MS = 3000;
constexpr float LAUNCH_X = 229.0f, LAUNCH_Y = 1.0f, LAUNCH_Z = 341.0f;
constexpr float LAUNCH_VX = -0.3f;
constexpr double LAUNCH_POWER_SCALE = 0.7428571428571429;

void balls_out_of_play() {
  for (ball_slot& slot : table.balls) {
    slot.body.in_play = 0;
    slot.visible = 0;
  }
}

}  // namespace

void play_sound(KO_SOUND* sound) {
  if (sound) game_hook().sound_play(sound);
}

void lcd_show_any(const char* text, uint16_t ms) {
  std::strncpy(play.lcd_text, text, LCD_SIZE - 1);
  // strncpy writes no terminator when the text fills the buffer, so the last byte is set by hand
  // and longer texts are cut.
  play.lcd_text[LCD_SIZE - 1] = '\0';
  play.lcd_until = plat::tick_ms() + ms;
}

void lcd_show(const char* text, uint16_t ms) {
  if (game_hook().attract_active()) return;
  lcd_show_any(text, ms);
}

void game_new() {
  rules = {};
  // Has to follow the clearing of rules, which leaves balls_left at 0.
  rules.balls_left = setup.table_balls;
  for (ball_slot& slot : table.balls) {
    slot.body.in_play = 0;
    slot.body.moving = 0;
  }
  tilt_reset();
  launcher_load_ball();
}

void game_over() {
  lcd_show(table.GameOverLCD, BALL_LOST_MS);
  balls_out_of_play();
  rules.balls_left = 0;
  rules.balls_in_play = 0;
}

void game_ball_lost() {
  play_sound(table.LoseSnd);
  lcd_show(table.LoseLCD, BALL_LOST_MS);
  play.ball_lost_waiting = 1;
  play.ball_lost_end = plat::tick_ms() + BALL_LOST_MS;
  tilt.tilted = 0;
  rules.balls_left -= 1;
  // Runs after the lost-ball text is shown, so on the last ball the game-over text replaces it in
  // the same LCD buffer.
  if (rules.balls_left == 0) game_over();
}

void ball_drained(ball_body* b, int ball) {
  table.balls[ball].visible = 0;
  move_object(static_cast<int16_t>(table.balls[ball].object), b->x, b->y - 999.0,
              static_cast<double>(b->z) + b->radius);
  b->in_play = 0;
  rules.balls_in_play -= 1;
  // The turn goes on while another ball rolls or one waits in the launcher.
  if (rules.balls_in_play >= 1 || play.ball_in_launcher) return;
  if (game_hook().attract_active()) {
    // Keeps balls_left off 0; with no ball in play, attract_play launches the next one.
    rules.balls_left = 1;
    rules.balls_in_play = 0;
  } else {
    game_ball_lost();
  }
}

void ball_launch(float power) {
  if (rules.balls_in_play >= BALL_SLOTS) {
    play.ball_in_launcher = 0;
    return;
  }
  ball_slot* slot = nullptr;
  for (ball_slot& s : table.balls)
    if (!s.body.in_play) {
      slot = &s;
      break;
    }
  // Every slot is busy although the count says otherwise: no ball is there
  // to launch, so none is counted.
  if (!slot) return;
  rules.balls_in_play += 1;
  play_sound(table.LaunchSnd);
  slot->visible = 1;
  slot->roll_acc = 0.0f;
  slot->roll_frame = plat::rand() % 10;
  ball_body& b = slot->body;
  b.x = LAUNCH_X;
  b.y = LAUNCH_Y;
  b.z = LAUNCH_Z;
  b.in_play = 1;
  b.moving = 1;
  b.vx = LAUNCH_VX;
  // Launching heads toward smaller z: full plunger power 7.0 gives vz = -(7.0 * 0.742857) = -5.2.
  b.vz = static_cast<float>(-(power * LAUNCH_POWER_SCALE));
}

void tilt_reset() { tilt = {}; }
