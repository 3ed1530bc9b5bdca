// Puts all of the ui library's state back to its starting values: the input
// module's state tables and the player module's set-up, id, binding list and
// first-player flag. It forgets, it does not free: shut the player module
// down first (ko_player_shutdown) when it runs.
#pragma once

void ui_reset_state();
