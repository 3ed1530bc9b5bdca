// The display's hooks as tests see them: input activations are counted and
// the last value kept.
#pragma once

#include <cstdint>

// Installs the recording record with no calls recorded.
void install_display_hook_recorder();
// Activations since the recorder was installed, and the last value (-1 for
// none).
int32_t ko_dsp_input_calls();
int32_t ko_dsp_input_last();
