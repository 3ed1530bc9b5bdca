// The engine's calls upward. The display fills these at start-up; until then
// each default records the call, so tests can read what was asked.
#pragma once

#include <cstdint>

// Asks the program to close: the display marks the application inactive and
// posts the close message to the main window.
using engine_close_fn = void (*)();
void engine_set_close_hook(engine_close_fn fn);  // null restores the recording default
void engine_call_close_hook();

// Close requests recorded by the default hook since the last reset.
int32_t engine_close_requests();
void engine_reset_close_requests();
