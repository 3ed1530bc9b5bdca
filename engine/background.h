// The background picture behind the world, scaled to the view and scrolled
// with the camera.
#pragma once

#include <cstdint>

void load_background(const char* file_name);
void resize_background(int32_t height, int32_t width);
void draw_background(double x, double y);
void free_resized_background();
void free_background();
