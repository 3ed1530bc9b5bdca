#include "game/game_hooks.h"

#include <deque>

#include "display/image/ko_img.h"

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
std::deque<recorded_sound> recorded_sounds;

KO_SOUND* default_sound_create(const char* path) {
  hook_log.push_back(std::string("sound_create ") + path);
  recorded_sounds.push_back({path});
  return reinterpret_cast<KO_SOUND*>(&recorded_sounds.back());
}
const char* recorded_name(KO_SOUND* sound) {
  return reinterpret_cast<recorded_sound*>(sound)->path.c_str();
}
void default_sound_destroy(KO_SOUND* sound) {
  hook_log.push_back(std::string("sound_destroy ") + recorded_name(sound));
}
void default_sound_play(KO_SOUND* sound) {
  hook_log.push_back(std::string("sound_play ") + recorded_name(sound));
}
int default_msgbox(const char* text, const char* caption, uint32_t) {
  hook_log.push_back(std::string("msgbox ") + (caption ? caption : "") + "|" + text);
  return 1;
}
void default_rect_register(KO_RECT* r) {
  hook_log.push_back("rect_register " + std::to_string(r->x) + "," + std::to_string(r->y) + "," +
                     std::to_string(r->w) + "," + std::to_string(r->h));
}
void default_music_stop() { hook_log.push_back("music_stop"); }
void default_music_play(const char* song) { hook_log.push_back(std::string("music_play ") + song); }
void default_bindings_set() { hook_log.push_back("bindings_set"); }
void default_credits_load() { hook_log.push_back("credits_load"); }
void default_credits_free() { hook_log.push_back("credits_free"); }
int default_attract_active() { return attract; }
void default_attract_start() {
  hook_log.push_back("attract_start");
  attract = 1;
}
int default_menu_shown() { return menu_shown; }
int default_hiscores_insert(int32_t score) {
  hook_log.push_back("hiscores_insert " + std::to_string(score));
  return hiscore_result;
}
int default_credit_count() { return static_cast<int>(credits.size()); }
const char* default_credit_line(int index) {
  if (index < 0 || index >= static_cast<int>(credits.size())) return "";
  return credits[static_cast<size_t>(index)].c_str();
}
void default_message_show(int number) { hook_log.push_back("message_show " + std::to_string(number)); }
void default_game_draw_text(const char* text, const KO_RECT* r, uint32_t flags) {
  hook_log.push_back("game_draw_text " + std::to_string(r->x) + "," + std::to_string(r->y) + "," +
                     std::to_string(r->w) + "," + std::to_string(r->h) + " " +
                     std::to_string(flags) + " " + text);
}

constexpr game_hooks defaults = {
    default_sound_create, default_sound_destroy, default_sound_play,   default_msgbox,
    default_rect_register, default_music_stop,   default_music_play,   default_bindings_set,
    default_credits_load,  default_credits_free, default_attract_active, default_attract_start,
    default_menu_shown,    default_hiscores_insert, default_credit_count, default_credit_line,
    default_message_show,  default_game_draw_text,
};

game_hooks current = defaults;

template <typename F>
void take(F& slot, F given, F fallback) {
  slot = given ? given : fallback;
}

}  // namespace

void game_set_hooks(const game_hooks& h) {
  take(current.sound_create, h.sound_create, defaults.sound_create);
  take(current.sound_destroy, h.sound_destroy, defaults.sound_destroy);
  take(current.sound_play, h.sound_play, defaults.sound_play);
  take(current.msgbox, h.msgbox, defaults.msgbox);
  take(current.rect_register, h.rect_register, defaults.rect_register);
  take(current.music_stop, h.music_stop, defaults.music_stop);
  take(current.music_play, h.music_play, defaults.music_play);
  take(current.bindings_set, h.bindings_set, defaults.bindings_set);
  take(current.credits_load, h.credits_load, defaults.credits_load);
  take(current.credits_free, h.credits_free, defaults.credits_free);
  take(current.attract_active, h.attract_active, defaults.attract_active);
  take(current.attract_start, h.attract_start, defaults.attract_start);
  take(current.menu_shown, h.menu_shown, defaults.menu_shown);
  take(current.hiscores_insert, h.hiscores_insert, defaults.hiscores_insert);
  take(current.credit_count, h.credit_count, defaults.credit_count);
  take(current.credit_line, h.credit_line, defaults.credit_line);
  take(current.message_show, h.message_show, defaults.message_show);
  take(current.game_draw_text, h.game_draw_text, defaults.game_draw_text);
}

const game_hooks& game_hook() { return current; }

std::vector<std::string>& game_hook_log() { return hook_log; }

void game_hooks_reset() {
  hook_log.clear();
  attract = 0;
  menu_shown = 0;
  hiscore_result = 0;
  credits.clear();
  current = defaults;
}

namespace {
int quiet_sound;
KO_SOUND* quiet_create(const char*) { return reinterpret_cast<KO_SOUND*>(&quiet_sound); }
void quiet_sound_op(KO_SOUND*) {}
int quiet_box(const char*, const char*, uint32_t) { return 1; }
void quiet() {}
void quiet_song(const char*) {}
int not_attract() { return 0; }
}  // namespace

game_hooks game_quiet_hooks() {
  game_hooks h{};
  h.sound_create = quiet_create;
  h.sound_destroy = quiet_sound_op;
  h.sound_play = quiet_sound_op;
  h.msgbox = quiet_box;
  h.music_stop = quiet;
  h.music_play = quiet_song;
  h.bindings_set = quiet;
  h.credits_load = quiet;
  h.credits_free = quiet;
  h.attract_active = not_attract;
  return h;
}

void game_hooks_set_attract(int active) { attract = active; }
void game_hooks_set_menu_shown(int shown) { menu_shown = shown; }
void game_hooks_set_hiscore_result(int result) { hiscore_result = result; }
void game_hooks_set_credits(const std::vector<std::string>& lines) { credits = lines; }
