// data\font.dat: the engine's 5 x 7 editor font, 224 glyphs of 7 bytes (one
// a row, top first; bits 4 to 0 are the pixels left to right). Glyphs 0 to
// 82 are drawn: a-z, A-Z, 0-9, then . , ; : ¿ ? ¡ ! ( ) ñ Ñ á é í ó ú - $ % /;
// the rest are empty.
#pragma once

#include <string>
#include <vector>

#include "tools/assets/font_dat.h"

namespace mkdata {

constexpr int EDITOR_GLYPHS = 224;
constexpr int EDITOR_DRAWN_GLYPHS = 83;
constexpr const char* EDITOR_FONT_FILE = "data\\font.dat";

// The drawn glyphs, in the font's order.
std::vector<assets::editor_glyph> editor_glyphs();
bool write_editor_font();

}  // namespace mkdata
