/*
 * Lays out the header, encodes the picture line by line through put_pcx_line, and closes with the
 * palette.
 */
#include "tools/assets/engine_pcx.h"

#include "tools/assets/bytes.h"

namespace assets {

void put_pcx_line(std::string& out, const uint8_t* line, int32_t count) {
  // The bytes 5, 5, 5, 200 become 195, 5, 193, 200. A count byte has its top two bits set, so a
  // lone value of 192 or more needs a count of one to be told from it.
  for (int32_t i = 0; i < count;) {
    int32_t run = 1;
    while (i + run < count && run < 63 && line[i + run] == line[i]) ++run;
    if (run > 1 || line[i] >= 192) put_u8(out, static_cast<uint8_t>(192 | run));
    put_u8(out, line[i]);
    i += run;
  }
}

std::string engine_pcx_bytes(const engine_pcx_picture& p) {
  // A width of 5 gives 6 bytes per line.
  const int32_t bpl = p.bytes_per_line ? p.bytes_per_line : (p.width + 1) & ~1;
  std::string out;
  put_u8(out, 10);  // manufacturer
  put_u8(out, 5);   // version
  put_u8(out, 1);   // run-length encoded
  put_u8(out, 8);   // bits per pixel
  put_u16(out, static_cast<uint16_t>(p.xmin));
  put_u16(out, static_cast<uint16_t>(p.ymin));
  // The corners are inclusive, hence the minus one.
  put_u16(out, static_cast<uint16_t>(p.xmin + p.width - 1));
  put_u16(out, static_cast<uint16_t>(p.ymin + p.height - 1));
  put_u16(out, 72);
  put_u16(out, 72);
  out.append(48, '\0');  // 16-colour palette
  put_u8(out, 0);
  put_u8(out, 1);  // planes
  put_u16(out, static_cast<uint16_t>(bpl));
  put_u16(out, 1);  // colour palette
  out.append(128 - out.size(), '\0');

  std::vector<uint8_t> line(static_cast<size_t>(bpl), 0);
  for (int32_t r = 0; r < p.height; ++r) {
    // The buffer is reused, but columns past the width are never written and stay 0. With fewer
    // bytes per line than the width, the row is cut.
    for (int32_t c = 0; c < p.width && c < bpl; ++c) line[c] = p.pixels[size_t(r) * p.width + c];
    put_pcx_line(out, line.data(), bpl);
  }
  put_u8(out, 12);
  // A palette of another size is not an error; it gives the grey ramp as well.
  if (p.palette.size() == 768) {
    out.append(p.palette.begin(), p.palette.end());
  } else {
    for (int i = 0; i < 256; ++i) out.append(3, static_cast<char>(i));
  }
  return out;
}

}  // namespace assets
