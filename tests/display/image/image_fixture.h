// Small helpers for the image tests: images made by code and PCX files made
// byte by byte.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ko_io.h"
#include "core/ko_mem.h"
#include "display/image/image_hooks.h"
#include "display/image/image_state.h"
#include "display/image/ko_img.h"
#include "tests/support/core_env.h"

// Every image test runs with the core modules started and checks that it gave
// back every block it took.
class image_test : public ::testing::Test {
 protected:
  core_env env;
  KO_IO_SETUP io_setup{0, nullptr, nullptr};
  int32_t start_total = 0;
  void SetUp() override {
    ko_io_init(&io_setup);
    start_total = ko_mem_get_total();
  }
  void TearDown() override {
    ko_img_free_own_line_buffer();
    image_reset_state();
    EXPECT_EQ(ko_mem_get_total(), start_total) << "blocks left allocated";
    ko_io_deinit();
  }
};

// An image owning its pixels; pixel (x, y) starts as pattern(x, y).
struct test_image {
  PCX_BITMAP img{};
  test_image(int w, int h, uint8_t (*pattern)(int, int) = nullptr) {
    KO_RECT r{0, 0, int16_t(w), int16_t(h)};
    ko_img_create(&img, &r);
    if (pattern)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) at(x, y) = pattern(x, y);
  }
  ~test_image() { ko_img_free(&img); }
  test_image(const test_image&) = delete;
  test_image& operator=(const test_image&) = delete;
  uint8_t& at(int x, int y) { return img.pixels[y * img.width + x]; }
  std::vector<uint8_t> row(int y) const {
    return std::vector<uint8_t>(img.pixels + y * img.width, img.pixels + (y + 1) * img.width);
  }
};

// A PCX file: the header with the given Xmin, Ymin, Xmax, Ymax and bytes per
// line, the encoded data as given, the marker and the palette.
inline std::string pcx_file(int xmin, int ymin, int xmax, int ymax, int bytes_per_line,
                            const std::vector<uint8_t>& data,
                            const std::vector<uint8_t>& palette = std::vector<uint8_t>(768)) {
  std::string f(128, '\0');
  auto put16 = [&](int at, int v) {
    f[at] = char(v & 0xFF);
    f[at + 1] = char((v >> 8) & 0xFF);
  };
  f[0] = 10;
  f[1] = 5;
  f[2] = 1;
  f[3] = 8;
  put16(4, xmin);
  put16(6, ymin);
  put16(8, xmax);
  put16(10, ymax);
  f[65] = 1;
  put16(66, bytes_per_line);
  f.append(data.begin(), data.end());
  f.push_back(12);
  f.append(palette.begin(), palette.end());
  return f;
}

inline std::vector<uint8_t> ramp_palette() {
  std::vector<uint8_t> p(768);
  for (int i = 0; i < 768; ++i) p[i] = uint8_t(i * 7 + 3);
  return p;
}
