/*
 * Packs glyphs into a fixed 1568 bytes, dropping those past the 224th and clearing each row's top
 * three bits.
 */
#include "tools/assets/font_dat.h"

namespace assets {

std::string font_dat_bytes(const std::vector<editor_glyph>& glyphs) {
  std::string out;
  for (size_t k = 0; k < 224; ++k) {
    for (int row = 0; row < 7; ++row) {
      out.push_back(k < glyphs.size() ? static_cast<char>(glyphs[k][row] & 0x1F) : '\0');
    }
  }
  return out;
}

}  // namespace assets
