/*
 * Keeps the one table of operations through which the game reaches the front end and the sound
 * module. It starts out filled with stand-alone defaults, game_set_hooks fills it from the
 * caller's record, and callers reach the result through game_hook().
 */
#include "game/game_hooks.h"

#include "core/hook_fill.h"
#include "game/internal/private_state.h"

namespace {

KO_SOUND* no_sound(const char*) { return nullptr; }
void no_sound_call(KO_SOUND*) {}
void nothing() {}
void no_song(const char*) {}
// With 0 from attract_active, menu_shown and credit_count the game steps as ordinary play, with no
// menu in the way and no credits to show.
int no() { return 0; }
int not_inserted(int32_t) { return 0; }
const char* no_line(int) { return ""; }
void no_message(int) {}
void no_text(const char*, const KO_RECT*, uint32_t) {}

// The entries are positional and must follow the member order of game_hooks. Five hooks share the
// type of nothing, so a wrong order among them would still compile.
constexpr game_hooks defaults = {
    no_sound, no_sound_call, no_sound_call, nothing, no_song, nothing, nothing, nothing,
    no,       nothing,       no,            not_inserted, no,  no_line, no_message, no_text,
};

struct hook_state {
  game_hooks installed = defaults;
};
hook_state state;

}  // namespace

void game_hooks_reset_state() { state = {}; }

void game_set_hooks(const game_hooks& hooks) {
  hook_fill(state.installed, hooks, defaults, &game_hooks::sound_create, &game_hooks::sound_destroy,
            &game_hooks::sound_play, &game_hooks::music_stop, &game_hooks::music_play,
            &game_hooks::bindings_set, &game_hooks::credits_load, &game_hooks::credits_free,
            &game_hooks::attract_active, &game_hooks::attract_start, &game_hooks::menu_shown,
            &game_hooks::hiscores_insert, &game_hooks::credit_count, &game_hooks::credit_line,
            &game_hooks::message_show, &game_hooks::game_draw_text);
}

const game_hooks& game_hook() { return state.installed; }
