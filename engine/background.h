// The background picture behind the world, scaled to the view and scrolled
// with the camera.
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

extern background_source background_picture;
extern background_scaled background_resized;

void load_background(const char* file_name);
void resize_background(int32_t height, int32_t width);
void draw_background(double x, double y);
void free_resized_background();
void free_background();
