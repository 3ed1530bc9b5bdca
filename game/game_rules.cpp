#include "game/game_rules.h"

#include <cstring>

#include "engine/objects.h"
#include "game/game_tick.h"
#include "game/internal/triggers.h"
#include "platform/plat.h"

int32_t score = 0;
int32_t shown_score = 0;
int32_t balls_left = 0;
int32_t balls_in_play = 0;
int16_t ball_in_launcher = 0;
int32_t plunger_locked = 0;
uint32_t plunger_lock_end = 0;
int16_t ball_lost_waiting = 0;
uint32_t ball_lost_end = 0;
int16_t tilted = 0;
uint32_t tilt_end = 0;
int16_t nudge_count = 0;
uint32_t nudge_window_end = 0;
uint32_t nudge_cooldown_end = 0;
char lcd_text[LCD_SIZE] = "";
uint32_t lcd_until = 0;
int32_t table_balls = 5;

namespace {

constexpr uint16_t BALL_LOST_MS = 3000;
constexpr float LAUNCH_X = 229.0f, LAUNCH_Y = 1.0f, LAUNCH_Z = 341.0f;
constexpr float LAUNCH_VX = -0.3f;
constexpr double LAUNCH_POWER_SCALE = 0.7428571428571429;

void balls_out_of_play() {
  for (ball_slot& slot : balls) {
    slot.body.in_play = 0;
    slot.visible = 0;
  }
}

}  // namespace

void play_sound(KO_SOUND* sound) {
  if (sound) game_hook().sound_play(sound);
}

void lcd_show_any(const char* text, uint16_t ms) {
  std::strncpy(lcd_text, text, LCD_SIZE - 1);
  lcd_text[LCD_SIZE - 1] = '\0';
  lcd_until = plat::tick_ms() + ms;
}

void lcd_show(const char* text, uint16_t ms) {
  if (game_hook().attract_active()) return;
  lcd_show_any(text, ms);
}

void game_new() {
  game_end_handled = 0;
  shown_score = 0;
  score = 0;
  balls_in_play = 0;
  balls_left = table_balls;
  for (ball_slot& slot : balls) {
    slot.body.in_play = 0;
    slot.body.moving = 0;
  }
  tilt_reset();
  launcher_load_ball();
}

void game_over() {
  lcd_show(GameOverLCD, BALL_LOST_MS);
  balls_out_of_play();
  balls_left = 0;
  balls_in_play = 0;
}

void game_ball_lost() {
  play_sound(LoseSnd);
  lcd_show(LoseLCD, BALL_LOST_MS);
  ball_lost_waiting = 1;
  ball_lost_end = plat::tick_ms() + BALL_LOST_MS;
  tilted = 0;
  balls_left -= 1;
  if (balls_left == 0) game_over();
}

void ball_drained(ball_body* b, int ball) {
  balls[ball].visible = 0;
  move_object(static_cast<int16_t>(balls[ball].object), b->x, b->y - 999.0,
              static_cast<double>(b->z) + b->radius);
  b->in_play = 0;
  balls_in_play -= 1;
  if (balls_in_play >= 1 || ball_in_launcher) return;
  if (game_hook().attract_active()) {
    balls_left = 1;
    balls_in_play = 0;
  } else {
    game_ball_lost();
  }
}

void ball_launch(float power) {
  if (balls_in_play >= BALL_SLOTS) {
    ball_in_launcher = 0;
    return;
  }
  ball_slot* slot = nullptr;
  for (ball_slot& s : balls)
    if (!s.body.in_play) {
      slot = &s;
      break;
    }
  // Every slot is busy although the count says otherwise: no ball is there
  // to launch, so none is counted.
  if (!slot) return;
  balls_in_play += 1;
  play_sound(LaunchSnd);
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
  b.vz = static_cast<float>(-(power * LAUNCH_POWER_SCALE));
}

void tilt_reset() {
  nudge_cooldown_end = 0;
  nudge_window_end = 0;
  tilt_end = 0;
  nudge_count = 0;
  tilted = 0;
}
