// PCX pictures, for both readers: the image library's, which takes the size
// from the maximum corner alone and decodes the pixels as one stream, and the
// engine's, which decodes line by line with the header's bytes per line.
#include "tests/fuzz/seeds/seeds.h"
#include "tools/assets/engine_pcx.h"

namespace {

constexpr size_t HEADER = 128;
constexpr size_t XMIN = 4, XMAX = 8, YMAX = 10, BYTES_PER_LINE = 66;

// A picture whose rows begin with short runs of changing values and end
// in one long run of a value above 191 (which is always written as a run).
std::string picture(int32_t width, int32_t height, int16_t xmin = 0, int16_t ymin = 0) {
  assets::engine_pcx_picture p;
  p.width = width;
  p.height = height;
  p.xmin = xmin;
  p.ymin = ymin;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      p.pixels.push_back(static_cast<uint8_t>(x < width / 2 ? x / 3 * 37 + y : 0xC5));
  return assets::engine_pcx_bytes(p);
}

std::string patched(std::string bytes, size_t at, uint16_t value) {
  patch_u16(bytes, at, value);
  return bytes;
}

// A 4 x 2 picture whose one run of 8 passes the end of its first line.
std::string run_across_lines() {
  std::string bytes = picture(4, 2).substr(0, HEADER);
  bytes += "\xC8\x09";
  bytes += '\x0C';
  bytes.append(768, '\x40');
  return bytes;
}

}  // namespace

void pcx_seeds() {
  const std::string good = picture(16, 8);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"picture-16x8", good},
      {"odd-width-padded", picture(5, 3)},
      {"one-pixel", picture(1, 1)},
      {"long-runs", picture(200, 2)},
      {"origin-not-zero", picture(6, 4, 3, 2)},
      {"run-across-lines", run_across_lines()},
      {"palette-cut", cut(good, 700)},
      {"pixels-cut", good.substr(0, HEADER + 9)},
      {"header-only", good.substr(0, HEADER)},
      {"header-cut", good.substr(0, 60)},
      {"empty", ""},
      {"width-65536", patched(good, XMAX, 0xFFFF)},
      {"width-4097", patched(good, XMAX, 4096)},
      {"height-huge-file-short", patched(good, YMAX, 30000)},
      {"maximum-below-minimum", patched(good, XMIN, 20)},
      {"bytes-per-line-below-width", patched(good, BYTES_PER_LINE, 2)},
      {"bytes-per-line-zero", patched(good, BYTES_PER_LINE, 0)},
      {"bytes-per-line-huge", patched(good, BYTES_PER_LINE, 0xFFFF)},
  };
  for (const auto& c : cases) {
    seed("fuzz_image_pcx", c.name, c.bytes);
    seed("fuzz_engine_pcx", c.name, c.bytes);
  }
}
