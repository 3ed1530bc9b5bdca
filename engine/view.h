// The view globals shared by the renderer, the screen sprites, the editor
// font and the background: the 8-bit frame and its projection. They persist
// for the whole run; init_3d_engine and the table loader set some of them.
#pragma once

#include <cstdint>

struct view_state {
  uint8_t* render_target = nullptr;  // row pitch view_max_x + 1
  int32_t view_max_x = 319;          // view width - 1
  int32_t view_max_y = 199;          // view height - 1
  int32_t view_center_x = 160;
  int32_t view_center_y = 100;
  int32_t horizon_shift = 0;  // percent of view_max_y added to the centre while rendering
  int32_t focal_x = 200;
  int32_t focal_y = 166;
  int32_t view_depth = 15;
  int32_t fog_rows = 8;
  double fog_step = 1.0;
  uint8_t shade_cells = 0;
  uint8_t shade_sprites = 0;
  uint8_t draw_faces = 1;
  uint8_t draw_side_faces = 1;
  uint8_t editor_cursor_colour = 15;
  uint8_t editor_other_colour = 15;
  uint8_t editor_text_colour = 15;
  uint8_t editor_hide_numbers = 0;
};
extern view_state view;
