/*
 * Assigns fresh values to both records; addresses into the tables survive.
 */
#include "ui/ui_state.h"

#include "ui/internal/ko_input_state.h"
#include "ui/internal/player_state.h"

void ui_reset_state() {
  input = {};
  ko_player_reset_state();
}
