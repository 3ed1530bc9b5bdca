// The editor font: 5 x 7 pixel glyphs from data\font.dat, drawn by the
// renderer's editor overlay into the view buffer.
#pragma once

#include <cstdint>

constexpr int EDITOR_FONT_GLYPHS = 224;   // glyphs in the file
constexpr int EDITOR_GLYPH_BYTES = 7;     // one byte per row, bits 4..0 left to right
constexpr int EDITOR_FONT_BLOCK = 1792;   // room for 256 glyphs
constexpr int EDITOR_CHAR_STEP = 6;

void load_editor_font(const char* file_name);
void free_editor_font();
void init_editor_font_map();
// target 1 is the view buffer render_target.
void draw_editor_char(uint8_t character, int32_t x, int32_t y, uint8_t colour, uint8_t target);
void draw_editor_text(const char* text, int32_t x, int32_t y, uint8_t colour, uint8_t target);
