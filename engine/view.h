// The view globals shared by the renderer, the screen sprites, the editor
// font and the background: the 8-bit frame and its projection.
#pragma once

#include <cstdint>

extern uint8_t* render_target;  // row pitch view_max_x + 1
extern int32_t view_max_x;      // view width - 1
extern int32_t view_max_y;      // view height - 1
extern int32_t view_center_x;
extern int32_t view_center_y;
extern int32_t horizon_shift;   // percent of view_max_y added to the centre while rendering
extern int32_t focal_x;
extern int32_t focal_y;
extern int32_t view_depth;
extern int32_t fog_rows;
extern double fog_step;
extern uint8_t shade_cells;
extern uint8_t shade_sprites;
extern uint8_t draw_faces;
extern uint8_t draw_side_faces;
extern uint8_t editor_cursor_colour;
extern uint8_t editor_other_colour;
extern uint8_t editor_text_colour;
extern uint8_t editor_hide_numbers;
