/*
 * Keeps the installed close operation, starting from a default that does nothing, so callers can
 * call through engine_hook without a null test.
 */
#include "engine/engine_hooks.h"

#include "core/hook_fill.h"
#include "engine/internal/private_state.h"

namespace {

void no_close() {}

constexpr engine_hooks defaults = {no_close};

struct hook_state {
  engine_hooks installed = defaults;
};
hook_state state;

}  // namespace

void engine_set_hooks(const engine_hooks& hooks) {
  hook_fill(state.installed, hooks, defaults, &engine_hooks::post_close);
}

const engine_hooks& engine_hook() { return state.installed; }

void engine_hooks_reset_state() { state = {}; }
