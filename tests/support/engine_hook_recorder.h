// The engine's hooks as tests see them: close requests are counted.
#pragma once

#include <cstdint>

// Installs the recording record with its count at 0.
void install_engine_hook_recorder();
// Close requests since the recorder was installed.
int32_t engine_close_requests();
