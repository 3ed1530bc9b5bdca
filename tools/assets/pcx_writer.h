// 8-bit PCX pictures: one plane, run-length encoded, the 256-colour palette
// behind the marker byte 12 at the end of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

// pixels: width x height colour indices, row after row. palette: 768 bytes,
// red, green, blue for entry 0 first. Empty when the sizes do not fit.
std::string pcx_bytes(int width, int height, const std::vector<uint8_t>& pixels,
                      const std::vector<uint8_t>& palette);

}  // namespace assets
