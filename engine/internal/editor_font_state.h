// The editor font as the editor overlay draws it: loaded once at start-up,
// freed at shutdown; the map stays filled after the free.
#pragma once

#include <cstdint>

struct editor_font_state {
  uint8_t* editor_font = nullptr;     // EDITOR_FONT_BLOCK bytes
  uint8_t editor_font_map[256] = {};  // glyph of each character code
};
extern editor_font_state editor;
