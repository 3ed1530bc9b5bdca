#include "display/internal/backends.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A surface with guard bytes around each row's visible part, so a copy that
// strays shows up as changed filler.
struct test_surface {
  std::vector<uint8_t> bytes;
  KO_SURFACE_DESC desc;
  test_surface(int32_t width, int32_t height, int32_t bytes_pp, int32_t extra_pitch = 5)
      : bytes(static_cast<size_t>((width * bytes_pp + extra_pitch) * height), 0xEE) {
    desc = {bytes.data(), width * bytes_pp + extra_pitch, width, height};
  }
  const uint8_t* at(int32_t x, int32_t y, int32_t bytes_pp) const {
    return bytes.data() + y * desc.pitch + x * bytes_pp;
  }
  size_t untouched() const {
    size_t n = 0;
    for (uint8_t b : bytes) n += b == 0xEE;
    return n;
  }
};

// Palette where entry i is (i, 255 - i, i / 2), plus a few fixed colours.
std::vector<uint8_t> test_palette() {
  std::vector<uint8_t> p(768);
  for (int i = 0; i < 256; ++i) {
    p[3 * i] = static_cast<uint8_t>(i);
    p[3 * i + 1] = static_cast<uint8_t>(255 - i);
    p[3 * i + 2] = static_cast<uint8_t>(i / 2);
  }
  const uint8_t fixed[][3] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0x12, 0x34, 0x56}};
  for (int i = 0; i < 5; ++i) std::memcpy(&p[3 * i], fixed[i], 3);
  return p;
}

TEST(MaskShift, MeasuresChannels) {
  struct {
    uint16_t mask;
    int16_t shift;
    uint8_t bits;
  } cases[] = {{0xF800, 8, 5}, {0x07E0, 3, 6}, {0x001F, -3, 5},
               {0x7C00, 7, 5}, {0x03E0, 2, 5}, {0x0000, -8, 0}};
  for (auto& c : cases) {
    int16_t shift = 99;
    uint8_t bits = 99;
    ko_dsp_mask_shift(c.mask, &shift, &bits);
    EXPECT_EQ(shift, c.shift) << std::hex << c.mask;
    EXPECT_EQ(bits, c.bits) << std::hex << c.mask;
  }
}

TEST(Backend, RejectsOtherDepths) {
  EXPECT_EQ(ko_dsp_backend_install(15, 0, 0, 0), 0);
  EXPECT_EQ(ko_dsp_backend_install(4, 0, 0, 0), 0);
}

TEST(Backend16, PureColoursFillTheirFieldsAndDropLowBits) {
  struct {
    uint32_t r, g, b;
    uint16_t red, blue, white, c12_34_56;
  } cases[] = {
      // 5-6-5: 0x12>>3=2 -> 0x1000, 0x34>>2=13 -> 0x01A0, 0x56>>3=10 -> 0x000A
      {0xF800, 0x07E0, 0x001F, 0xF800, 0x001F, 0xFFFF, 0x11AA},
      // 5-5-5: 2<<10=0x0800, 0x34>>3=6 -> 0x00C0, 10
      {0x7C00, 0x03E0, 0x001F, 0x7C00, 0x001F, 0x7FFF, 0x08CA},
  };
  for (auto& c : cases) {
    ASSERT_EQ(ko_dsp_backend_install(16, c.r, c.g, c.b), 1);
    ko_dsp_backend.set_palette(test_palette().data());
    EXPECT_EQ(rgb16[1], c.red);
    EXPECT_EQ(rgb16[3], c.blue);
    EXPECT_EQ(rgb16[4], c.c12_34_56);
    ko_dsp_backend.set_entry(7, 255, 255, 255);
    EXPECT_EQ(rgb16[7], c.white);
    // 0x07 in every channel is below the kept bits of a 5-bit field: black.
    ko_dsp_backend.set_entry(8, 7, 3, 7);
    EXPECT_EQ(rgb16[8], 0);
  }
}

TEST(Backend, EveryDepthCopiesHandComputedPixels) {
  const uint8_t image[2 * 3] = {1, 2, 3,  //
                                4, 0, 1};
  // Expected bytes in memory for entries 0..4 at each depth (lowest first).
  const uint8_t px32[5][4] = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {0x56, 0x34, 0x12, 0}};
  const uint8_t px24[5][3] = {{0, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {0x56, 0x34, 0x12}};
  const uint8_t px16[5][2] = {{0, 0}, {0x00, 0xF8}, {0xE0, 0x07}, {0x1F, 0x00}, {0xAA, 0x11}};
  for (int bpp : {8, 16, 24, 32}) {
    SCOPED_TRACE(bpp);
    ASSERT_EQ(ko_dsp_backend_install(bpp, 0xF800, 0x07E0, 0x001F), 1);
    ko_dsp_backend.set_palette(test_palette().data());
    const int bytes_pp = bpp / 8;
    test_surface s(6, 4, bytes_pp);
    KO_DSP_IMAGE img = {image, 2, 1, 3, 2};
    ko_dsp_backend.blit_image(&s.desc, &img);
    EXPECT_EQ(s.untouched(), s.bytes.size() - 6u * bytes_pp);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        uint8_t idx = image[y * 3 + x];
        const uint8_t* got = s.at(2 + x, 1 + y, bytes_pp);
        const uint8_t* want = bpp == 32 ? px32[idx] : bpp == 24 ? px24[idx] : bpp == 16 ? px16[idx] : &idx;
        EXPECT_EQ(std::memcmp(got, want, bytes_pp), 0) << x << "," << y;
      }
  }
}

TEST(Backend24, WritesThreeBytesPerPixelAndStopsAtTheWidth) {
  ASSERT_EQ(ko_dsp_backend_install(24, 0, 0, 0), 1);
  ko_dsp_backend.set_palette(test_palette().data());
  for (int w = 1; w <= 9; ++w) {
    std::vector<uint8_t> row(w, 4);
    test_surface s(10, 1, 3, 0);
    KO_DSP_IMAGE img = {row.data(), 0, 0, w, 1};
    ko_dsp_backend.blit_image(&s.desc, &img);
    for (int x = 0; x < w; ++x) EXPECT_EQ(s.at(x, 0, 3)[0], 0x56);
    EXPECT_EQ(s.untouched(), static_cast<size_t>(30 - 3 * w)) << w;
  }
}

TEST(Backend, EmptyImagesCopyNothing) {
  const uint8_t pixel = 1;
  for (int bpp : {8, 16, 24, 32}) {
    ASSERT_EQ(ko_dsp_backend_install(bpp, 0xF800, 0x07E0, 0x001F), 1);
    test_surface s(4, 4, bpp / 8);
    KO_DSP_IMAGE wide0 = {&pixel, 0, 0, 0, 1}, high0 = {&pixel, 0, 0, 1, 0};
    ko_dsp_backend.blit_image(&s.desc, &wide0);
    ko_dsp_backend.blit_image(&s.desc, &high0);
    EXPECT_EQ(s.untouched(), s.bytes.size());
  }
}

TEST(Backend, CopyIsClippedToTheSurface) {
  std::vector<uint8_t> big(10 * 10, 2);
  for (int bpp : {8, 16, 24, 32}) {
    SCOPED_TRACE(bpp);
    ASSERT_EQ(ko_dsp_backend_install(bpp, 0xF800, 0x07E0, 0x001F), 1);
    ko_dsp_backend.set_palette(test_palette().data());
    const int bpx = bpp / 8;
    struct {
      int32_t x, y;
      size_t written;  // pixels inside a 4 x 3 surface
    } cases[] = {{0, 0, 12}, {2, 1, 4}, {-8, -8, 4}, {4, 0, 0}, {0, 3, 0}, {-10, 0, 0}};
    for (auto& c : cases) {
      test_surface s(4, 3, bpx);
      KO_DSP_IMAGE img = {big.data(), c.x, c.y, 10, 10};
      ko_dsp_backend.blit_image(&s.desc, &img);
      EXPECT_EQ(s.untouched(), s.bytes.size() - c.written * bpx) << c.x << "," << c.y;
    }
  }
}

TEST(Backend, PutPixelAndClear) {
  ASSERT_EQ(ko_dsp_backend_install(32, 0, 0, 0), 1);
  ko_dsp_backend.set_palette(test_palette().data());
  test_surface s(3, 2, 4, 0);
  ko_dsp_backend.put_pixel(&s.desc, 1, 1, 4);
  ko_dsp_backend.put_pixel(&s.desc, 3, 0, 4);  // outside: ignored
  EXPECT_EQ(s.at(1, 1, 4)[0], 0x56);
  EXPECT_EQ(s.untouched(), s.bytes.size() - 4);
  ko_dsp_backend.clear(&s.desc, 0x11);
  for (uint8_t b : s.bytes) EXPECT_EQ(b, 0x11);
}

// The 8-bit back end's device palette: created by the first set_palette,
// and before that a single entry changes nothing.
struct palette8_log {
  static inline int creates = 0;
  static inline std::vector<std::pair<int, int>> sets;
  static inline uint8_t last[1024];
  static int create(const uint8_t* e) {
    ++creates;
    std::memcpy(last, e, 1024);
    return 1;
  }
  static void set(int32_t first, int32_t count, const uint8_t* e) {
    sets.push_back({first, count});
    std::memcpy(last + 4 * first, e, 4 * count);
  }
};

TEST(Backend8, EntryBeforePaletteDoesNothingThenPaletteCreatesIt) {
  palette8_log::creates = 0;
  palette8_log::sets.clear();
  KO_DSP_PALETTE8 calls = {palette8_log::create, palette8_log::set};
  ko_dsp_palette8_bind(&calls);
  ko_dsp_palette8_reset();
  ASSERT_EQ(ko_dsp_backend_install(8, 0, 0, 0), 1);
  ko_dsp_backend.set_entry(5, 1, 2, 3);
  EXPECT_EQ(palette8_log::creates, 0);
  EXPECT_TRUE(palette8_log::sets.empty());
  ko_dsp_backend.set_palette(test_palette().data());
  EXPECT_EQ(palette8_log::creates, 1);
  EXPECT_EQ(ko_dsp_palette8_exists(), 1);
  const uint8_t red[4] = {255, 0, 0, 0x04};
  EXPECT_EQ(std::memcmp(palette8_log::last + 4, red, 4), 0);
  ko_dsp_backend.set_palette(test_palette().data());
  EXPECT_EQ(palette8_log::creates, 1);
  ko_dsp_backend.set_entry(5, 1, 2, 3);
  ASSERT_EQ(palette8_log::sets.size(), 2u);
  EXPECT_EQ(palette8_log::sets[0], std::make_pair(0, 256));
  EXPECT_EQ(palette8_log::sets[1], std::make_pair(5, 1));
  const uint8_t e5[4] = {1, 2, 3, 0x04};
  EXPECT_EQ(std::memcmp(palette8_log::last + 20, e5, 4), 0);
  ko_dsp_palette8_bind(nullptr);
  ko_dsp_palette8_reset();
}

}  // namespace
