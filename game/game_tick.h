// The game step: one call per 10 ms tick advances the engine's animations,
// the flippers and the balls, runs the launcher, lost-ball and tilt timers,
// reads the player's controls (or plays by itself in attract mode) and ends
// the game.
#pragma once

#include <cstdint>

#include "ui/ko_player.h"

// Control slots of the player record.
enum game_slot {
  SLOT_LIFT = 0,
  SLOT_LEFT_FLIPPERS = 2,
  SLOT_RIGHT_FLIPPERS = 3,
  SLOT_NUDGE_LEFT = 4,
  SLOT_NUDGE_RIGHT = 5,
  SLOT_PLUNGER = 6,
  SLOT_NUDGE_FORWARD = 7,
};

constexpr float PLUNGER_MAX_POWER = 7.0f;

// The front end's player record; it registers it with the player module.
extern KO_PLAYER input_player;
extern uint32_t game_ticks;    // game_tick calls
extern int16_t game_paused;    // toggled by the window hook
extern double step_dt;         // stored by the main loop before each step
extern float plunger_power;    // 0 .. 7.0
extern float lcd_box_step;     // sideways step of the LCD box
extern int16_t credit_index;   // attract mode's next credit line
extern uint32_t credit_next_tick;
// Set once a game's end has been handled; a new game clears it.
extern int16_t game_end_handled;

void game_tick();

// A deadline of 0 means none is set and counts as passed; any other is
// compared on the wrapping millisecond clock.
bool deadline_passed(uint32_t now, uint32_t deadline);
