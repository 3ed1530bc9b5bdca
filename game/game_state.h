// The game's state as a whole: every record of the library back to its
// starting values.
#pragma once

// The program-start state of the table (elements, counts, names, sounds,
// balls, camera), the rules of a game, the launcher and LCD line, the tilt,
// the settings, the game step, the view, the flippers, the geometry, the
// modules' private records and the hooks (back to the defaults, so recorders
// are installed after it). It forgets and does not free: a loaded table is
// released first through table_unload.
void game_reset_state();
