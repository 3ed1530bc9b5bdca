#include "core/core_hooks.h"

#include "core/hook_fill.h"
#include "core/internal/state_parts.h"
#include "platform/plat.h"

namespace {

// Unlike the other libraries' defaults this one does something: it is a call
// downward to the platform's own box, so that errors raised before the display
// exists (or after it closed) are still seen.
int32_t platform_box(const char* text, const char* caption, uint32_t flags) {
  return plat::message_box(nullptr, text, caption, flags);
}

constexpr core_hooks defaults = {platform_box};

struct hook_state {
  core_hooks installed = defaults;
};
hook_state state;

}  // namespace

void core_set_hooks(const core_hooks& hooks) { hook_fill(state.installed, hooks, defaults, &core_hooks::msgbox); }

const core_hooks& core_hook() { return state.installed; }

void core_hooks_reset_state() { state = {}; }
