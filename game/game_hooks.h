// What the game calls in the front end, the display and the sound module,
// which sit above or beside it. Each call goes through a hook; until the
// owner installs its operation the default records the call in
// game_hook_log(), where tests read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct KO_SOUND;  // a sound effect of the sound module
struct KO_RECT;   // a screen rectangle of the image records

struct game_hooks {
  KO_SOUND* (*sound_create)(const char* path);  // null when it cannot be made
  void (*sound_destroy)(KO_SOUND* sound);
  void (*sound_play)(KO_SOUND* sound);  // once, from the start
  int (*msgbox)(const char* text, const char* caption, uint32_t flags);
  // The registry rescales the rectangle in place to the screen buffer.
  void (*rect_register)(KO_RECT* rect);
  void (*music_stop)();
  void (*music_play)(const char* song);
  void (*bindings_set)();  // the key bindings of the current mode
  void (*credits_load)();
  void (*credits_free)();
  int (*attract_active)();  // the attract playlist runs
  void (*attract_start)();  // starts the attract playlist
  int (*menu_shown)();      // the current front-end menu is shown
  int (*hiscores_insert)(int32_t score);  // 1 when the score entered the table
  int (*credit_count)();                  // lines of the credits file
  const char* (*credit_line)(int index);  // 0 .. credit_count() - 1
  void (*message_show)(int number);       // a message of the message table
  // Draws a text into the screen buffer in the menu font.
  void (*game_draw_text)(const char* text, const KO_RECT* rect, uint32_t flags);
};

// Installs the operations; a null member keeps the recording default.
void game_set_hooks(const game_hooks& hooks);
const game_hooks& game_hook();

// The record of the default operations, one line per call, such as
// "sound_play snd\\pop.wav" or "msgbox Load Error|MAX_POPS exceeded".
std::vector<std::string>& game_hook_log();
// Forgets the record and puts every default back.
void game_hooks_reset();
// Sounds, boxes, music and the front end's bindings and credits that do no
// work and record nothing (the other members stay null, so they keep the
// defaults): for runs that measure or explore the game alone.
game_hooks game_quiet_hooks();
// The attract playlist state the default answers with (the default
// attract_start sets it too).
void game_hooks_set_attract(int active);
// What the defaults of menu_shown and hiscores_insert answer, and the
// credit lines the default credit hooks give.
void game_hooks_set_menu_shown(int shown);
void game_hooks_set_hiscore_result(int result);
void game_hooks_set_credits(const std::vector<std::string>& lines);
