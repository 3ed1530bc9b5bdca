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

// The game step's own state, kept for the whole run.
struct step_state {
  KO_PLAYER input_player = {};  // the front end registers it with the player module
  uint32_t game_ticks = 0;      // game_tick calls
  int16_t game_paused = 0;      // toggled by the window hook
  double step_dt = 0.3;         // stored by the main loop before each step
  float plunger_power = 0.0f;   // 0 .. 7.0
  float lcd_box_step = -2.0f;   // sideways step of the LCD box
  int16_t credit_index = 0;     // attract mode's next credit line
  uint32_t credit_next_tick = 0;
};

extern step_state step;

void game_tick();

// A deadline of 0 means none is set and counts as passed; any other is
// compared on the wrapping millisecond clock.
bool deadline_passed(uint32_t now, uint32_t deadline);
