// The resets of the modules' private records, each defined beside its
// record; game_reset_state calls them all.
#pragma once

void game_hooks_reset_state();     // game_hooks.cpp: the installed hooks
void table_load_reset_state();     // table_load.cpp: the first-load registration
void debug_overlay_reset_state();  // debug_overlay.cpp: the overlay's camera
