// The renderer's two work buffers, from init_3d_engine to deinit_3d_engine.
#pragma once

#include <cstdint>

struct render_state {
  // Cells drawn on each side of the camera's column, by row distance
  // (ROW_LENGTH_ENTRIES bytes).
  uint8_t* row_length_table = nullptr;
  // The polygon record for sloped faces (raster.h).
  uint8_t* quad_buffer = nullptr;
};
extern render_state renderer;
