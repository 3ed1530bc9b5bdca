// The game's hooks as tests see them: each call is recorded in
// game_hook_log(), one line per call, such as "sound_play snd\\pop.wav", and
// the front end's answers are the ones the test sets.
#pragma once

#include <string>
#include <vector>

#include "game/game_hooks.h"

// The recording record (every member set).
game_hooks game_hook_recorder();
// Forgets the record and the answers set, and installs the recording record.
void install_game_hook_recorder();
std::vector<std::string>& game_hook_log();

// The attract playlist state the recorder answers with (its attract_start
// sets it too).
void game_hooks_set_attract(int active);
// What the recorder's menu_shown and hiscores_insert answer, and the credit
// lines its credit hooks give.
void game_hooks_set_menu_shown(int shown);
void game_hooks_set_hiscore_result(int result);
void game_hooks_set_credits(const std::vector<std::string>& lines);

// For runs that measure or explore the game alone: nothing is recorded, and
// the sounds are made (so they are played) but make no sound.
game_hooks game_quiet_hooks();

// A game test's fresh start, after the core has started: an empty box log,
// the engine and the game at their starting state, and both recorders
// installed.
void start_recorded_game();
