// The background picture as loaded by a level's @j line, and its copy
// resized to the view.
#pragma once

#include <cstdint>

#include "engine/pcx.h"

struct background_source {
  pcx_picture picture;
  uint8_t loaded;
};

struct background_scaled {
  uint8_t* pixels;  // width * height bytes
  int32_t width;
  int32_t height;
  uint8_t allocated;
};

// The picture stays until free_background; the resized copy is made again
// whenever the view size is set.
struct background_state {
  background_source background_picture = {};
  background_scaled background_resized = {};
};
extern background_state backdrop;
