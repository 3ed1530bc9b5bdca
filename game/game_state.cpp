/*
 * Puts the game's shared records back to their starting values by assigning fresh ones, and has
 * the modules with private records reset those through their own functions.
 */
#include "game/game_state.h"

#include "game/game_rules.h"
#include "game/game_settings.h"
#include "game/game_tick.h"
#include "game/internal/flipper_state.h"
#include "game/internal/geometry.h"
#include "game/internal/nudge.h"
#include "game/internal/private_state.h"
#include "game/table.h"
#include "game/table_view.h"

void game_reset_state() {
  table = {};
  rules = {};
  play = {};
  tilt = {};
  setup = {};
  step = {};
  table_view = {};
  flippers = {};
  geometry = {};
  game_hooks_reset_state();
  table_load_reset_state();
  debug_overlay_reset_state();
}
