// The sprite font: the sprite number drawn for each character code, filled
// by init_sprite_font.
#pragma once

#include <cstdint>

struct sprite_font_state {
  int16_t sprite_font_map[256] = {};
};
extern sprite_font_state sprite_font;
