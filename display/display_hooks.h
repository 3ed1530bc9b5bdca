// The display's one call upward: the input module switches its devices off
// and on around message boxes and after the display starts. The input module
// fills it when it exists.
#pragma once

#include <cstdint>

struct display_hooks {
  void (*input_activate)(int32_t on) = nullptr;
};

// Installs the operations; a null member is the display's default, which does
// nothing.
void display_set_hooks(const display_hooks& hooks);
// The installed operations; every member is set.
const display_hooks& display_hook();
