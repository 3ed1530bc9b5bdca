// Writer of 8-bit run-length encoded PCX pictures as the tile engine reads
// them: 128-byte header, encoded lines of bytes_per_line bytes, then the
// 768-byte palette behind a 12 marker.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

struct engine_pcx_picture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // width * height, row after row
  int32_t bytes_per_line = 0;   // 0: the width rounded up to even
  int16_t xmin = 0, ymin = 0;
  std::vector<uint8_t> palette;  // 768 bytes, or empty for a grey ramp
};

// One line of bytes encoded: runs of at most 63, never across the line's end.
void put_pcx_line(std::string& out, const uint8_t* line, int32_t count);
std::string engine_pcx_bytes(const engine_pcx_picture& picture);

}  // namespace assets
