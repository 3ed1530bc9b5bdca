// The start-up check: the program runs only where the display device of the
// platform layer can start. It is the very first step of the start-up.
#pragma once

#include <cstdint>

struct KO_DX_CHECK {
  int32_t unused;
  int32_t version;   // 0 none, 0x100 .. 0x500 as probed, 0x501 not probed
  int32_t platform;  // 0 unusable, 1 supported, 2 refused
};

// 1 when the start-up may go on; 0 after the refusal box.
int32_t ko_dx_check(KO_DX_CHECK* check);
void ko_dx_get_version(int32_t* version, int32_t* platform);
void ko_dx_deinit();
