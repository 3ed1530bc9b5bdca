// The state of a game that the table, the balls and the elements share: the
// score, the balls, the launcher, tilt and the LCD line, with the rules that
// start and end games and launch and lose balls.
#pragma once

#include <cstdint>

#include "game/table.h"

// One game: what game_new starts afresh (the balls per game then come from
// the settings).
struct rules_state {
  int32_t score = 0;
  int32_t shown_score = 0;
  int32_t balls_left = 0;
  int32_t balls_in_play = 0;
  // Set once a game's end has been handled; a new game clears it.
  int16_t game_end_handled = 0;
};

// The launcher, the pause after a lost ball and the LCD line, kept from
// game to game.
struct play_state {
  int16_t ball_in_launcher = 0;
  int32_t plunger_locked = 0;
  uint32_t plunger_lock_end = 0;
  int16_t ball_lost_waiting = 0;
  uint32_t ball_lost_end = 0;
  char lcd_text[LCD_SIZE] = "";
  uint32_t lcd_until = 0;
};

extern rules_state rules;
extern play_state play;

// True once `now` has reached `deadline` on the wrapping millisecond clock.
inline bool tick_passed(uint32_t now, uint32_t deadline) {
  return static_cast<int32_t>(now - deadline) > 0;
}

void lcd_show(const char* text, uint16_t ms);
void lcd_show_any(const char* text, uint16_t ms);
// Plays an element's sound once from the start; a missing sound plays nothing.
void play_sound(KO_SOUND* sound);

void game_new();
void game_over();
void game_ball_lost();
void ball_drained(ball_body* b, int ball);
void ball_launch(float power);
void tilt_reset();
