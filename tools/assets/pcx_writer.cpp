#include "pcx_writer.h"

#include "bytes.h"

namespace assets {

namespace {

std::string pcx_header(int width, int height) {
  std::string out;
  put_u8(out, 10);  // manufacturer
  put_u8(out, 5);   // version
  put_u8(out, 1);   // run-length encoding
  put_u8(out, 8);   // bits per pixel
  put_u16(out, 0);  // Xmin
  put_u16(out, 0);  // Ymin
  put_u16(out, static_cast<uint16_t>(width - 1));
  put_u16(out, static_cast<uint16_t>(height - 1));
  put_u16(out, static_cast<uint16_t>(width));   // horizontal resolution
  put_u16(out, static_cast<uint16_t>(height));  // vertical resolution
  out.append(48, '\0');                          // 16-colour palette
  put_u8(out, 0);                                // reserved
  put_u8(out, 1);                                // planes
  put_u16(out, static_cast<uint16_t>(width));    // bytes per line
  put_u16(out, 1);                               // palette info
  out.append(58, '\0');
  return out;
}

// Runs never cross the end of a row, so each row decodes on its own.
void encode_row(std::string& out, const uint8_t* row, int width) {
  int x = 0;
  while (x < width) {
    int run = 1;
    while (x + run < width && run < 63 && row[x + run] == row[x]) ++run;
    if (run > 1 || row[x] >= 0xC0) put_u8(out, static_cast<uint8_t>(0xC0 + run));
    put_u8(out, row[x]);
    x += run;
  }
}

}  // namespace

std::string pcx_bytes(int width, int height, const std::vector<uint8_t>& pixels,
                      const std::vector<uint8_t>& palette) {
  if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return {};
  if (pixels.size() != static_cast<size_t>(width) * height || palette.size() != 768) return {};
  std::string out = pcx_header(width, height);
  for (int y = 0; y < height; ++y) encode_row(out, pixels.data() + static_cast<size_t>(y) * width, width);
  put_u8(out, 12);
  out.append(palette.begin(), palette.end());
  return out;
}

}  // namespace assets
