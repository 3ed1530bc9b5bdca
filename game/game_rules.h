// The state of a game that the table, the balls and the elements share: the
// score, the balls, the launcher, tilt and the LCD line, with the rules that
// start and end games and launch and lose balls.
#pragma once

#include <cstdint>

#include "game/table.h"

extern int32_t score;
extern int32_t shown_score;
extern int32_t balls_left;
extern int32_t balls_in_play;
extern int16_t ball_in_launcher;
extern int32_t plunger_locked;
extern uint32_t plunger_lock_end;
extern int16_t ball_lost_waiting;
extern uint32_t ball_lost_end;
extern int16_t tilted;
extern uint32_t tilt_end;
extern int16_t nudge_count;
extern uint32_t nudge_window_end;
extern uint32_t nudge_cooldown_end;
extern char lcd_text[LCD_SIZE];
extern uint32_t lcd_until;
extern int32_t table_balls;  // balls per game, 1..5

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
