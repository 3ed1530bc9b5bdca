// The core's one call upward: the message box its alerts and reports are
// shown in. The display fills it while it runs (its box leaves full screen
// and pauses the game around the box) and hands it back when it closes.
#pragma once

#include <cstdint>

struct core_hooks {
  int32_t (*msgbox)(const char* text, const char* caption, uint32_t flags) = nullptr;
};

// Installs the operations; a null member is the core's default.
void core_set_hooks(const core_hooks& hooks);
// The installed operations; every member is set.
const core_hooks& core_hook();
