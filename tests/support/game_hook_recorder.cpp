/*
 * Stands in for the game's hooks. The recording functions append a line of text to a shared log,
 * while the answering ones return values that a test sets. Installing clears the log and the
 * answers, so a test sets its answers after the install. A separate quiet set leaves the log alone
 * and hands out one shared sound handle.
 */
#include "tests/support/game_hook_recorder.h"

#include <deque>

#include "display/image/ko_img.h"
#include "engine/engine_state.h"
#include "game/game_state.h"
#include "platform/headless/headless.h"
#include "tests/support/engine_hook_recorder.h"

namespace {

std::vector<std::string> hook_log;
int attract = 0;
int menu_shown = 0;
int hiscore_result = 0;
std::vector<std::string> credits;

// A recorded sound remembers its path so that the record can name it.
struct recorded_sound {
  std::string path;
};
// A deque keeps its elements in place when it grows at the end, so the addresses handed out as
// sound handles stay valid. Installing does not clear it, so handles from an earlier install can
// still be named.
std::deque<recorded_sound> recorded_sounds;

std::string rect_text(const KO_RECT* r) {
  return std::to_string(r->x) + "," + std::to_string(r->y) + "," + std::to_string(r->w) + "," +
         std::to_string(r->h);
}

KO_SOUND* record_sound_create(const char* path) {
  hook_log.push_back(std::string("sound_create ") + path);
  recorded_sounds.push_back({path});
  // The handle is really the address of a recorded_sound. Only recorded_name may look behind it,
  // and it must be given no other kind of handle.
  return reinterpret_cast<KO_SOUND*>(&recorded_sounds.back());
}
const char* recorded_name(KO_SOUND* sound) { return reinterpret_cast<recorded_sound*>(sound)->path.c_str(); }
void record_sound_destroy(KO_SOUND* sound) {
  hook_log.push_back(std::string("sound_destroy ") + recorded_name(sound));
}
void record_sound_play(KO_SOUND* sound) { hook_log.push_back(std::string("sound_play ") + recorded_name(sound)); }
void record_music_stop() { hook_log.push_back("music_stop"); }
void record_music_play(const char* song) { hook_log.push_back(std::string("music_play ") + song); }
void record_bindings_set() { hook_log.push_back("bindings_set"); }
void record_credits_load() { hook_log.push_back("credits_load"); }
void record_credits_free() { hook_log.push_back("credits_free"); }
int answer_attract_active() { return attract; }
void record_attract_start() {
  hook_log.push_back("attract_start");
  // From here on answer_attract_active reports the playlist as running, as if it had really
  // started.
  attract = 1;
}
int answer_menu_shown() { return menu_shown; }
int record_hiscores_insert(int32_t score) {
  hook_log.push_back("hiscores_insert " + std::to_string(score));
  return hiscore_result;
}
int answer_credit_count() { return static_cast<int>(credits.size()); }
const char* answer_credit_line(int index) {
  // The negative check comes first because the cast to size_t below would turn -1 into a huge
  // index.
  if (index < 0 || index >= static_cast<int>(credits.size())) return "";
  // The pointer lasts until the credits are next set or cleared.
  return credits[static_cast<size_t>(index)].c_str();
}
void record_message_show(int number) { hook_log.push_back("message_show " + std::to_string(number)); }
void record_game_draw_text(const char* text, const KO_RECT* r, uint32_t flags) {
  hook_log.push_back("game_draw_text " + rect_text(r) + " " + std::to_string(flags) + " " + text);
}

// Only its address is used, as a handle that is not null.
int quiet_sound;
KO_SOUND* quiet_sound_create(const char*) { return reinterpret_cast<KO_SOUND*>(&quiet_sound); }

}  // namespace

game_hooks game_hook_recorder() {
  // The order must match the members of game_hooks. Hooks with equal signatures, such as
  // music_stop and bindings_set, would swap without a compile error.
  return {record_sound_create, record_sound_destroy, record_sound_play,      record_music_stop,
          record_music_play,   record_bindings_set,  record_credits_load,    record_credits_free,
          answer_attract_active, record_attract_start, answer_menu_shown,    record_hiscores_insert,
          answer_credit_count, answer_credit_line,   record_message_show,    record_game_draw_text};
}

void install_game_hook_recorder() {
  hook_log.clear();
  attract = 0;
  menu_shown = 0;
  hiscore_result = 0;
  credits.clear();
  game_set_hooks(game_hook_recorder());
}

std::vector<std::string>& game_hook_log() { return hook_log; }

void game_hooks_set_attract(int active) { attract = active; }
void game_hooks_set_menu_shown(int shown) { menu_shown = shown; }
void game_hooks_set_hiscore_result(int result) { hiscore_result = result; }
void game_hooks_set_credits(const std::vector<std::string>& lines) { credits = lines; }

game_hooks game_quiet_hooks() {
  game_hooks hooks;
  // The other members stay as game_hooks itself sets them up.
  hooks.sound_create = quiet_sound_create;
  return hooks;
}

void start_recorded_game() {
  plat::headless::reset_boxes();
  engine_reset_state();
  game_reset_state();
  install_engine_hook_recorder();
  install_game_hook_recorder();
}
