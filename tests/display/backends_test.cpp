#include "display/internal/backends.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/display_state.h"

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
    backend.ko_dsp_backend.set_palette(test_palette().data());
    EXPECT_EQ(backend.rgb16[1], c.red);
    EXPECT_EQ(backend.rgb16[3], c.blue);
    EXPECT_EQ(backend.rgb16[4], c.c12_34_56);
    backend.ko_dsp_backend.set_entry(7, 255, 255, 255);
    EXPECT_EQ(backend.rgb16[7], c.white);
    // 0x07 in every channel is below the kept bits of a 5-bit field: black.
    backend.ko_dsp_backend.set_entry(8, 7, 3, 7);
    EXPECT_EQ(backend.rgb16[8], 0);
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
    backend.ko_dsp_backend.set_palette(test_palette().data());
    const int bytes_pp = bpp / 8;
    test_surface s(6, 4, bytes_pp);
    KO_DSP_IMAGE img = {image, 2, 1, 3, 2};
    backend.ko_dsp_backend.blit_image(&s.desc, &img);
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
  backend.ko_dsp_backend.set_palette(test_palette().data());
  for (int w = 1; w <= 9; ++w) {
    std::vector<uint8_t> row(w, 4);
    test_surface s(10, 1, 3, 0);
    KO_DSP_IMAGE img = {row.data(), 0, 0, w, 1};
    backend.ko_dsp_backend.blit_image(&s.desc, &img);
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
    backend.ko_dsp_backend.blit_image(&s.desc, &wide0);
    backend.ko_dsp_backend.blit_image(&s.desc, &high0);
    EXPECT_EQ(s.untouched(), s.bytes.size());
  }
}

TEST(Backend, CopyIsClippedToTheSurface) {
  std::vector<uint8_t> big(10 * 10, 2);
  for (int bpp : {8, 16, 24, 32}) {
    SCOPED_TRACE(bpp);
    ASSERT_EQ(ko_dsp_backend_install(bpp, 0xF800, 0x07E0, 0x001F), 1);
    backend.ko_dsp_backend.set_palette(test_palette().data());
    const int bpx = bpp / 8;
    struct {
      int32_t x, y;
      size_t written;  // pixels inside a 4 x 3 surface
    } cases[] = {{0, 0, 12}, {2, 1, 4}, {-8, -8, 4}, {4, 0, 0}, {0, 3, 0}, {-10, 0, 0}};
    for (auto& c : cases) {
      test_surface s(4, 3, bpx);
      KO_DSP_IMAGE img = {big.data(), c.x, c.y, 10, 10};
      backend.ko_dsp_backend.blit_image(&s.desc, &img);
      EXPECT_EQ(s.untouched(), s.bytes.size() - c.written * bpx) << c.x << "," << c.y;
    }
  }
}

TEST(Backend, PutPixelAndClear) {
  ASSERT_EQ(ko_dsp_backend_install(32, 0, 0, 0), 1);
  backend.ko_dsp_backend.set_palette(test_palette().data());
  test_surface s(3, 2, 4, 0);
  backend.ko_dsp_backend.put_pixel(&s.desc, 1, 1, 4);
  backend.ko_dsp_backend.put_pixel(&s.desc, 3, 0, 4);  // outside: ignored
  EXPECT_EQ(s.at(1, 1, 4)[0], 0x56);
  EXPECT_EQ(s.untouched(), s.bytes.size() - 4);
  backend.ko_dsp_backend.clear(&s.desc, 0x11);
  for (uint8_t b : s.bytes) EXPECT_EQ(b, 0x11);
}

// The bytes one pixel becomes at a depth, lowest first, straight from the
// tables: the plain per-pixel conversion the copy must match.
void reference_pixel(int bpp, uint8_t index, uint8_t* out) {
  uint32_t v = bpp == 32   ? backend.rgb32[index]
               : bpp == 24 ? backend.rgb24[index]
               : bpp == 16 ? backend.rgb16[index]
                           : index;
  for (int k = 0; k < bpp / 8; ++k) out[k] = static_cast<uint8_t>(v >> (8 * k));
}

// Every depth against the per-pixel reference, over widths around the eight
// pixels converted at a time, pitches wider than the row and images placed
// away from the corner. The whole surface is compared, so a byte written past
// a row's end shows up too.
TEST(Backend, WideCopiesMatchThePerPixelConversion) {
  const struct {
    int32_t width, height, x, y, extra_pitch;
  } cases[] = {{1, 1, 0, 0, 0},   {3, 2, 1, 1, 1},   {7, 3, 0, 2, 0},   {8, 2, 0, 0, 0},    {9, 2, 2, 0, 3},
               {15, 2, 1, 1, 0},  {16, 3, 0, 0, 0},  {17, 2, 3, 1, 5},  {23, 1, 0, 0, 1},   {24, 2, 0, 0, 0},
               {25, 2, 1, 0, 7},  {63, 2, 0, 1, 0},  {64, 2, 0, 0, 0},  {65, 3, 5, 2, 2},   {101, 4, 7, 3, 9},
               {320, 3, 0, 0, 0}, {643, 2, 1, 1, 13}};
  std::vector<uint8_t> pal(768);
  for (int i = 0; i < 768; ++i) pal[i] = static_cast<uint8_t>(i * 37 + 11);
  for (int bpp : {8, 16, 24, 32}) {
    ASSERT_EQ(ko_dsp_backend_install(bpp, 0xF800, 0x07E0, 0x001F), 1);
    backend.ko_dsp_backend.set_palette(pal.data());
    const int bpx = bpp / 8;
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << bpp << " bpp, " << c.width << "x" << c.height << " at " << c.x << ","
                                      << c.y << ", pitch +" << c.extra_pitch);
      std::vector<uint8_t> image(static_cast<size_t>(c.width * c.height));
      for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 131 + i / 7);
      test_surface got(c.x + c.width + 2, c.y + c.height + 1, bpx, c.extra_pitch);
      test_surface want(c.x + c.width + 2, c.y + c.height + 1, bpx, c.extra_pitch);
      for (int32_t y = 0; y < c.height; ++y)
        for (int32_t x = 0; x < c.width; ++x)
          reference_pixel(bpp, image[static_cast<size_t>(y * c.width + x)],
                          want.bytes.data() + (c.y + y) * want.desc.pitch + (c.x + x) * bpx);
      KO_DSP_IMAGE img = {image.data(), c.x, c.y, c.width, c.height};
      backend.ko_dsp_backend.blit_image(&got.desc, &img);
      EXPECT_EQ(got.bytes, want.bytes);
    }
  }
}

// The copies take pixels two at a time from a table built from the 256
// entries, so it must follow every change of them. The image holds every
// ordered pair of indices where the copy reads pairs: row b, columns 2a and
// 2a + 1 hold a and b.
TEST(Backend, PairedCopiesFollowEntriesAndInstallations) {
  std::vector<uint8_t> image(512 * 256);
  for (int b = 0; b < 256; ++b)
    for (int a = 0; a < 256; ++a) {
      image[static_cast<size_t>(512 * b + 2 * a)] = static_cast<uint8_t>(a);
      image[static_cast<size_t>(512 * b + 2 * a + 1)] = static_cast<uint8_t>(b);
    }
  enum step { INSTALL, INSTALL_8, PALETTE, ENTRIES };
  const struct {
    const char* what;
    std::vector<step> steps;
  } cases[] = {
      {"entries changed after the palette", {INSTALL, PALETTE, ENTRIES}},
      {"installed again without a palette", {INSTALL, PALETTE, INSTALL}},
      {"back from 8 bits", {INSTALL, PALETTE, INSTALL_8, INSTALL}},
  };
  for (int32_t depth : {16, 24, 32}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << depth << " bpp, " << c.what);
      display_reset_state();
      for (step st : c.steps) {
        if (st == INSTALL || st == INSTALL_8)
          ASSERT_EQ(ko_dsp_backend_install(st == INSTALL ? depth : 8, 0xF800, 0x07E0, 0x001F), 1);
        else if (st == PALETTE)
          backend.ko_dsp_backend.set_palette(test_palette().data());
        else
          for (int32_t i : {0, 77, 255}) backend.ko_dsp_backend.set_entry(i, 250, static_cast<uint8_t>(i), 9);
      }
      const int bpx = depth / 8;
      test_surface got(512, 256, bpx), want(512, 256, bpx);
      for (int32_t y = 0; y < 256; ++y)
        for (int32_t x = 0; x < 512; ++x)
          reference_pixel(depth, image[static_cast<size_t>(512 * y + x)],
                          want.bytes.data() + y * want.desc.pitch + x * bpx);
      KO_DSP_IMAGE img = {image.data(), 0, 0, 512, 256};
      backend.ko_dsp_backend.blit_image(&got.desc, &img);
      EXPECT_EQ(got.bytes, want.bytes);
    }
  }
  display_reset_state();
}

// Through put_pixel: index 0 leaves the surface alone, the rest is drawn,
// and what lies outside the surface is dropped.
TEST(Backend, TransparentDrawSkipsIndexZero) {
  ASSERT_EQ(ko_dsp_backend_install(32, 0, 0, 0), 1);
  backend.ko_dsp_backend.set_palette(test_palette().data());
  const uint8_t image[2 * 3] = {4, 0, 1,  //
                                0, 2, 0};
  test_surface s(4, 3, 4);
  KO_DSP_IMAGE img = {image, 2, 1, 3, 2};  // the right column falls outside
  ko_dsp_draw_transparent(&s.desc, &img);
  EXPECT_EQ(s.untouched(), s.bytes.size() - 2 * 4u);
  EXPECT_EQ(s.at(2, 1, 4)[0], 0x56);  // entry 4: 0x123456
  EXPECT_EQ(s.at(3, 2, 4)[1], 0xFF);  // entry 2: green
}

TEST(Backend, BounceTurnsAtTheEdges) {
  const plat::rect area = {10, 20, 15, 30};  // x 10..14, y 20..29
  const struct {
    KO_DSP_MOTION from, to;
  } cases[] = {
      {{11, 21, 2, 3}, {13, 24, 2, 3}},     // inside: one step on
      {{13, 28, 2, 1}, {14, 29, -2, 1}},    // past the right edge: stops at it, turns
      {{11, 29, -3, 1}, {10, 29, 3, -1}},   // past the left and the bottom edges
      {{14, 21, 0, -5}, {14, 20, 0, 5}},    // past the top edge
      {{10, 20, 0, 0}, {10, 20, 0, 0}},     // standing still
  };
  for (const auto& c : cases) {
    KO_DSP_MOTION m = c.from;
    ko_dsp_bounce(&m, &area);
    EXPECT_EQ(m.x, c.to.x) << c.from.x << "," << c.from.y;
    EXPECT_EQ(m.y, c.to.y) << c.from.x << "," << c.from.y;
    EXPECT_EQ(m.dx, c.to.dx) << c.from.x << "," << c.from.y;
    EXPECT_EQ(m.dy, c.to.dy) << c.from.x << "," << c.from.y;
  }
}

TEST(Backend, CountsSetBits) {
  const struct {
    uint16_t value;
    int32_t bits;
  } cases[] = {{0x0000, 0}, {0x0001, 1}, {0x8000, 1}, {0xF800, 5}, {0x07E0, 6}, {0xAAAA, 8}, {0xFFFF, 16}};
  for (const auto& c : cases) EXPECT_EQ(ko_dsp_count_bits(c.value), c.bits) << std::hex << c.value;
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

// The 8-bit back end installed with the log as its device palette, which
// does not exist yet.
class Backend8 : public ::testing::Test {
 protected:
  void SetUp() override {
    palette8_log::creates = 0;
    palette8_log::sets.clear();
    display_reset_state();
    const KO_DSP_PALETTE8 calls = {palette8_log::create, palette8_log::set};
    ko_dsp_palette8_bind(&calls);
    ASSERT_EQ(ko_dsp_backend_install(8, 0, 0, 0), 1);
  }
  void TearDown() override { display_reset_state(); }
};

TEST_F(Backend8, EntryBeforePaletteDoesNothingThenPaletteCreatesIt) {
  backend.ko_dsp_backend.set_entry(5, 1, 2, 3);
  EXPECT_EQ(palette8_log::creates, 0);
  EXPECT_TRUE(palette8_log::sets.empty());
  backend.ko_dsp_backend.set_palette(test_palette().data());
  EXPECT_EQ(palette8_log::creates, 1);
  EXPECT_EQ(ko_dsp_palette8_exists(), 1);
  const uint8_t red[4] = {255, 0, 0, 0x04};
  EXPECT_EQ(std::memcmp(palette8_log::last + 4, red, 4), 0);
  backend.ko_dsp_backend.set_palette(test_palette().data());
  EXPECT_EQ(palette8_log::creates, 1);
  backend.ko_dsp_backend.set_entry(5, 1, 2, 3);
  ASSERT_EQ(palette8_log::sets.size(), 2u);
  EXPECT_EQ(palette8_log::sets[0], std::make_pair(0, 256));
  EXPECT_EQ(palette8_log::sets[1], std::make_pair(5, 1));
  const uint8_t e5[4] = {1, 2, 3, 0x04};
  EXPECT_EQ(std::memcmp(palette8_log::last + 20, e5, 4), 0);
}

// The variant that keeps the desktop's static colours: the first and last
// ten entries name the system palette's own entries, the rest come from the
// palette; created on first use and set whole afterwards, like set_palette.
TEST_F(Backend8, StaticColourVariantRefersToTheSystemEntries) {
  const std::vector<uint8_t> pal = test_palette();
  for (int round = 0; round < 2; ++round) {
    ko_dsp_set_palette8_static(pal.data());
    for (int i = 0; i < 256; ++i) {
      const uint8_t* e = palette8_log::last + 4 * i;
      const bool fixed = i < 10 || i >= 246;
      const uint8_t want[4] = {fixed ? static_cast<uint8_t>(i) : pal[3 * i], fixed ? uint8_t{0} : pal[3 * i + 1],
                               fixed ? uint8_t{0} : pal[3 * i + 2], fixed ? plat::PC_EXPLICIT : plat::PC_NOCOLLAPSE};
      ASSERT_EQ(std::memcmp(e, want, 4), 0) << i;
    }
  }
  EXPECT_EQ(palette8_log::creates, 1);
  ASSERT_EQ(palette8_log::sets.size(), 1u);
  EXPECT_EQ(palette8_log::sets[0], std::make_pair(0, 256));
}

}  // namespace
