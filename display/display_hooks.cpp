/*
 * Keeps the display's table of outgoing calls, with a do-nothing default in its slot, so users of
 * display_hook() can call the member without a null test.
 */
#include "display/display_hooks.h"

#include "core/hook_fill.h"
#include "display/internal/file_state.h"

namespace {

void no_input_activate(int32_t) {}

constexpr display_hooks defaults = {no_input_activate};

struct hook_state {
  display_hooks installed = defaults;
};
hook_state hook;

}  // namespace

void display_hooks_reset_state() { hook = {}; }

void display_set_hooks(const display_hooks& hooks) {
  hook_fill(hook.installed, hooks, defaults, &display_hooks::input_activate);
}

const display_hooks& display_hook() { return hook.installed; }
