/*
 * Reads a bitmap font into one block, maps character codes to glyph numbers and plots glyphs into
 * the view's 8-bit buffer. Loading fills the map as well, and text drawing goes character by
 * character through the same routine. Freeing clears the pointer, which the drawing code tests, so
 * drawing without a font does nothing.
 */
#include "engine/editor_font.h"

#include <cstddef>
#include <cstring>

#include "core/ko_io.h"
#include "engine/engine_error.h"
#include "engine/internal/editor_font_state.h"
#include "engine/view.h"

editor_font_state editor;

void load_editor_font(const char* file_name) {
  KO_FILE* file = ko_io_fopen(file_name, "rb");
  if (!file) engine_fatal(0, "Cant open the file : %s", file_name);
  editor.editor_font =
      static_cast<uint8_t*>(alloc_tagged(EDITOR_FONT_BLOCK, "mem font 2 in load editor font"));
  if (!editor.editor_font) engine_fatal(0, "Memoria insuficiente para alocar fonts ...");
  // A short file leaves its missing glyphs blank (the block starts zeroed).
  ko_io_fread(editor.editor_font, 1, EDITOR_FONT_GLYPHS * EDITOR_GLYPH_BYTES, file);
  ko_io_fclose(file);
  init_editor_font_map();
}

void free_editor_font() {
  free_checked(editor.editor_font);
  editor.editor_font = nullptr;
}

void init_editor_font_map() {
  std::memset(editor.editor_font_map, 0, sizeof editor.editor_font_map);
  for (int i = 0; i < 26; ++i) {
    // Glyph order in the font: 0 to 25 are a to z, 26 to 51 A to Z, 52 to 61 the digits, and
    // punctuation starts at 62. Codes without an entry keep glyph 0.
    editor.editor_font_map['a' + i] = static_cast<uint8_t>(i);
    editor.editor_font_map['A' + i] = static_cast<uint8_t>(26 + i);
  }
  for (int i = 0; i < 10; ++i) editor.editor_font_map['0' + i] = static_cast<uint8_t>(52 + i);
  // Punctuation, then the code page 437 letters and marks of Spanish texts.
  const uint8_t rest[] = {'.', ',', ';', ':', 168, '?', 173, '!', '(', ')', 164,
                          165, 160, 130, 161, 162, 163, '-', '$', '%', '/'};
  for (size_t i = 0; i < sizeof rest; ++i)
    editor.editor_font_map[rest[i]] = static_cast<uint8_t>(62 + i);
}

void draw_editor_char(uint8_t character, int32_t x, int32_t y, uint8_t colour, uint8_t target) {
  if (character == ' ') return;
  // A glyph covers x to x + 4 and y to y + 6; near an edge it is skipped whole, not cut.
  if (x < 0 || x > view.view_max_x - 5 || y < 0 || y > view.view_max_y - 7) return;
  if (target != 1 || !view.render_target || !editor.editor_font) return;
  const uint8_t* glyph =
      editor.editor_font + editor.editor_font_map[character] * EDITOR_GLYPH_BYTES;
  const int32_t pitch = view.view_max_x + 1;
  for (int row = 0; row < EDITOR_GLYPH_BYTES; ++row) {
    uint8_t* out = view.render_target + (y + row) * pitch + x;
    for (int bit = 4; bit >= 0; --bit) {
      // Clear bits leave the pixel already there, so text has no background box.
      if (glyph[row] & (1 << bit)) out[4 - bit] = colour;
    }
  }
}

void draw_editor_text(const char* text, int32_t x, int32_t y, uint8_t colour, uint8_t target) {
  for (; *text; ++text, x += EDITOR_CHAR_STEP) {
    // The cast keeps codes above 127 from becoming negative map indexes.
    draw_editor_char(static_cast<uint8_t>(*text), x, y, colour, target);
  }
}
