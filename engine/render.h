// The frame renderer: draws the world from a camera position into
// render_target, back to front, row by row from the farthest visible row to
// the camera's, and within a row from both screen edges inward.
#pragma once

#include <cstdint>

constexpr int ROW_LENGTH_ENTRIES = 31;

// Sets the view size (both as size - 1), the focal lengths and the centre,
// and resizes the background to the new view.
void set_view_size(int32_t max_y, int32_t max_x);
// Renderer settings to their start values and the work buffers; after
// set_view_size for the current view.
void init_3d_engine();
void deinit_3d_engine();
// Mode 0 is the game's; modes 1 and 2 add the editor overlay.
void render_world(double cam_x, double cam_y, double cam_z, uint8_t mode);
