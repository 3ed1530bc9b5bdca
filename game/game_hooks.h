// What the game calls in the front end, the display and the sound module,
// which sit above or beside it. Each call goes through a hook; until the
// owner installs its operation the default records the call in
// game_hook_log(), where tests read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct KO_SOUND;  // a sound effect of the sound module

struct game_hooks {
  KO_SOUND* (*sound_create)(const char* path);  // null when it cannot be made
  void (*sound_destroy)(KO_SOUND* sound);
  void (*sound_play)(KO_SOUND* sound);  // once, from the start
  int (*msgbox)(const char* text, const char* caption, uint32_t flags);
  void (*rect_register)(int16_t x, int16_t y, int16_t w, int16_t h);
  void (*music_stop)();
  void (*music_play)(const char* song);
  void (*bindings_set)();  // the key bindings of the current mode
  void (*credits_load)();
  void (*credits_free)();
  int (*attract_active)();  // the attract playlist runs
};

// Installs the operations; a null member keeps the recording default.
void game_set_hooks(const game_hooks& hooks);
const game_hooks& game_hook();

// The record of the default operations, one line per call, such as
// "sound_play snd\\pop.wav" or "msgbox Load Error|MAX_POPS exceeded".
std::vector<std::string>& game_hook_log();
// Forgets the record and puts every default back.
void game_hooks_reset();
// The attract playlist state the default answers with.
void game_hooks_set_attract(int active);
