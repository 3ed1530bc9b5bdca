// The display's calls upward: the input module switches its devices off and
// on around message boxes and after the display starts. The input module
// fills the hook at start-up; until then each call is only recorded.
#pragma once

#include <cstdint>

using ko_input_activate_fn = void (*)(int32_t on);
void ko_dsp_set_input_hook(ko_input_activate_fn fn);  // null restores the recording default
void ko_dsp_input_activate(int32_t on);

// Calls recorded by the default hook since the last reset, and the last value.
int32_t ko_dsp_input_calls();
int32_t ko_dsp_input_last();
void ko_dsp_reset_input_calls();
