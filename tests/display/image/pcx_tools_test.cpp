// Pictures written by other programs' PCX encoders read back to the same
// colours. Skipped where the programs are not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The RGB bytes of a binary PPM (P6, maxval 255) as written by netpbm.
std::vector<uint8_t> read_ppm(const std::string& name, int* w, int* h) {
  const std::string f = temp_dir::read(name);
  int maxval = 0, used = 0;
  if (std::sscanf(f.c_str(), "P6 %d %d %d%n", w, h, &maxval, &used) != 3 || maxval != 255) return {};
  return std::vector<uint8_t>(f.begin() + used + 1, f.end());
}

// A picture placed away from the origin keeps its size from Xmax and Ymax
// alone: its pixels, as netpbm decodes them, fill the first rows of the
// larger record one after another, the marker byte before the palette
// follows them as one pixel of colour 12, and the rest stays 0.
TEST_F(PcxFromOtherEncoders, NetpbmPlacedAwayFromTheOrigin) {
  if (!have("ppmtopcx") || !have("pcxtoppm")) GTEST_SKIP() << "netpbm is not installed";
  temp_dir dir;
  for (int w : {1, 6, 65}) {
    rgb_picture pic(w, 9);
    pic.write_ppm("in.ppm");
    ASSERT_EQ(std::system("ppmtopcx -8bit -xpos 7 -ypos 3 in.ppm > at.pcx 2>/dev/null"), 0);
    ASSERT_EQ(std::system("pcxtoppm at.pcx > back.ppm 2>/dev/null"), 0);
    int back_w = 0, back_h = 0;
    const std::vector<uint8_t> decoded = read_ppm("back.ppm", &back_w, &back_h);
    ASSERT_EQ(back_w, w);
    ASSERT_EQ(back_h, 9);
    ASSERT_EQ(decoded.size(), size_t(w * 9 * 3));

    PCX_BITMAP img{};
    ASSERT_EQ(ko_img_load_pcx(&img, "at.pcx", KO_IMG_LOAD_PALETTE), 1) << w;
    ASSERT_EQ(img.width, w + 7);
    ASSERT_EQ(img.height, 9 + 3);
    int wrong = 0;
    for (int i = 0; i < img.width * img.height; ++i) {
      if (i >= w * 9) {
        wrong += img.pixels[i] != (i == w * 9 ? 12 : 0);
        continue;
      }
      const uint8_t* got = img.palette->rgb[img.pixels[i]];
      wrong += std::memcmp(got, &decoded[size_t(i * 3)], 3) != 0;
    }
    EXPECT_EQ(wrong, 0) << w;
    ko_img_free(&img);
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
