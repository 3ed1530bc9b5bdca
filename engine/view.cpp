#include "engine/view.h"

uint8_t* render_target = nullptr;
int32_t view_max_x = 319;
int32_t view_max_y = 199;
int32_t view_center_x = 160;
int32_t view_center_y = 100;
int32_t horizon_shift = 0;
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
