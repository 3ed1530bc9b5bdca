#include "display/display_hooks.h"

#include "core/hook_fill.h"

namespace {

void no_input_activate(int32_t) {}

constexpr display_hooks defaults = {no_input_activate};

struct hook_state {
  display_hooks installed = defaults;
};
hook_state state;

}  // namespace

void display_set_hooks(const display_hooks& hooks) {
  hook_fill(state.installed, hooks, defaults, &display_hooks::input_activate);
}

const display_hooks& display_hook() { return state.installed; }
