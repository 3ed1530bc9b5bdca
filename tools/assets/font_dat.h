// Writer of data\font.dat, the tile engine's editor font: 224 glyphs of seven
// rows, bits 4..0 of each row byte the pixels from left to right.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace assets {

using editor_glyph = std::array<uint8_t, 7>;

// Glyphs beyond those given are written blank.
std::string font_dat_bytes(const std::vector<editor_glyph>& glyphs);

}  // namespace assets
