// The message box the core modules show their alerts and reports in. It goes
// to the platform's box until the display installs its own operation (which
// leaves full screen and pauses the game around the box).
#pragma once

#include <cstdint>

using ko_msgbox_fn = int (*)(const char* text, const char* caption, uint32_t flags);

void ko_set_msgbox(ko_msgbox_fn fn);
int ko_msgbox(const char* text, const char* caption, uint32_t flags);
