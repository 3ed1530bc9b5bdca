// Pictures written by other programs' PCX encoders read back to the same
// colours. Skipped where the programs are not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "display/image/ko_img.h"
#include "tests/display/image/image_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using PcxFromOtherEncoders = image_test;

bool have(const char* program) {
  const std::string probe = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(probe.c_str()) == 0;
}

// A colourful picture of fewer than 256 colours, with long runs, as PPM.
struct rgb_picture {
  int w, h;
  std::vector<uint8_t> rgb;
  rgb_picture(int width, int height) : w(width), h(height), rgb(size_t(width * height * 3)) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int colour = x < w / 3 ? 1 + y % 5 : (x * 3 + y * 11) % 200 + 20;
        uint8_t* p = &rgb[size_t((y * w + x) * 3)];
        p[0] = uint8_t(colour * 37);
        p[1] = uint8_t(255 - colour);
        p[2] = uint8_t(colour * 5 + 1);
      }
  }
  void write_ppm(const std::string& name) const {
    std::string f = "P6 " + std::to_string(w) + " " + std::to_string(h) + " 255\n";
    f.append(rgb.begin(), rgb.end());
    temp_dir::write(name, f);
  }
};

void expect_same_colours(const rgb_picture& pic, const char* file) {
  PCX_BITMAP img{};
  ASSERT_EQ(ko_img_load_pcx(&img, file, KO_IMG_LOAD_PALETTE), 1) << file;
  ASSERT_EQ(img.width, pic.w);
  ASSERT_EQ(img.height, pic.h);
  int wrong = 0;
  for (int i = 0; i < pic.w * pic.h; ++i) {
    const uint8_t* want = &pic.rgb[size_t(i * 3)];
    const uint8_t* got = img.palette->rgb[img.pixels[i]];
    if (want[0] != got[0] || want[1] != got[1] || want[2] != got[2]) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << file << " " << pic.w << "x" << pic.h;
  ko_img_free(&img);
}

const int widths[] = {1, 2, 63, 64, 65, 130, 255};

TEST_F(PcxFromOtherEncoders, NetpbmEightBit) {
  if (!have("ppmtopcx")) GTEST_SKIP() << "netpbm is not installed";
  temp_dir dir;
  for (int w : widths) {
    rgb_picture pic(w, 9);
    pic.write_ppm("in.ppm");
    ASSERT_EQ(std::system("ppmtopcx -8bit in.ppm > out.pcx 2>/dev/null"), 0);
    expect_same_colours(pic, "out.pcx");
  }
}

TEST_F(PcxFromOtherEncoders, ImageMagickPalette) {
  if (!have("convert")) GTEST_SKIP() << "ImageMagick is not installed";
  temp_dir dir;
  for (int w : widths) {
    rgb_picture pic(w, 9);
    pic.write_ppm("in.ppm");
    ASSERT_EQ(std::system("convert in.ppm -type Palette +dither out.pcx"), 0);
    expect_same_colours(pic, "out.pcx");
  }
}

}  // namespace
