// What the game calls in the front end and the sound module, which sit above
// or beside it. The front end fills the record when the program starts. The
// sound calls are hooks only because the sound library does not exist yet:
// they become direct calls when it does.
#pragma once

#include <cstdint>

struct KO_SOUND;  // a sound effect of the sound module
struct KO_RECT;   // a screen rectangle of the image records

struct game_hooks {
  KO_SOUND* (*sound_create)(const char* path) = nullptr;  // null when it cannot be made
  void (*sound_destroy)(KO_SOUND* sound) = nullptr;
  void (*sound_play)(KO_SOUND* sound) = nullptr;  // once, from the start
  void (*music_stop)() = nullptr;
  void (*music_play)(const char* song) = nullptr;
  void (*bindings_set)() = nullptr;  // the key bindings of the current mode
  void (*credits_load)() = nullptr;
  void (*credits_free)() = nullptr;
  int (*attract_active)() = nullptr;  // the attract playlist runs
  void (*attract_start)() = nullptr;  // starts the attract playlist
  int (*menu_shown)() = nullptr;      // the current front-end menu is shown
  int (*hiscores_insert)(int32_t score) = nullptr;  // 1 when the score entered the table
  int (*credit_count)() = nullptr;                  // lines of the credits file
  const char* (*credit_line)(int index) = nullptr;  // 0 .. credit_count() - 1
  void (*message_show)(int number) = nullptr;       // a message of the message table
  // Draws a text into the screen buffer in the menu font.
  void (*game_draw_text)(const char* text, const KO_RECT* rect, uint32_t flags) = nullptr;
};

// Installs the operations; a null member is the game's default, which does
// nothing and answers 0, null or the empty text.
void game_set_hooks(const game_hooks& hooks);
// The installed operations; every member is set.
const game_hooks& game_hook();
