// The collision overlay: every solid outline of the table drawn as lines
// over the frame, seen from the frame's camera.
#pragma once

#include <cstdint>

#include "game/internal/geometry.h"

void debug_draw_collision();
void debug_draw_line_def(const line_def* line);
void debug_draw_rect(float x1, float z1, float x2, float z2);
void debug_draw_segment_3d(uint8_t colour, float cam_x, float cam_y, float cam_z, float x1, float y1,
                           float z1, float x2, float y2, float z2);
void debug_draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour);
void debug_plot_pixel(int32_t x, int32_t y, uint8_t colour);
