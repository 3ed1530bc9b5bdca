// Palettes: loading from the end of a file, applying, and fading.
#include <vector>

#include "core/ko_mem.h"
#include "tests/display/dsp_env.h"

namespace {

KO_PALETTE make_palette(uint8_t r, uint8_t g, uint8_t b) {
  KO_PALETTE p;
  for (auto& e : p.rgb) {
    e[0] = r;
    e[1] = g;
    e[2] = b;
  }
  return p;
}

TEST(Fade, AlreadyAtTheColourReturnsZero) {
  KO_PALETTE p = make_palette(0, 0, 0);
  const uint8_t black[3] = {0, 0, 0};
  EXPECT_EQ(ko_pal_fade_step(&p, 0, 255, black, 10), 0);
  EXPECT_EQ(p.rgb[5][0], 0);
}

TEST(Fade, StepsTowardTheColourAndCountsDifferingEntries) {
  KO_PALETTE p = make_palette(0, 0, 0);
  p.rgb[10][0] = 5;    // reaches the target in one step
  p.rgb[11][1] = 25;   // 15, 5, 0
  p.rgb[12][2] = 250;  // from below toward 255 without wrapping
  const uint8_t target[3] = {0, 0, 0};
  uint8_t up[3] = {0, 0, 255};
  EXPECT_EQ(ko_pal_fade_step(&p, 10, 2, target, 10), 2);
  EXPECT_EQ(p.rgb[10][0], 0);
  EXPECT_EQ(p.rgb[11][1], 15);
  EXPECT_EQ(ko_pal_fade_step(&p, 10, 2, target, 10), 1);
  EXPECT_EQ(p.rgb[11][1], 5);
  EXPECT_EQ(ko_pal_fade_step(&p, 10, 2, target, 10), 1);
  EXPECT_EQ(p.rgb[11][1], 0);
  EXPECT_EQ(ko_pal_fade_step(&p, 10, 2, target, 10), 0);

  KO_PALETTE q = make_palette(0, 0, 250);
  EXPECT_EQ(ko_pal_fade_step(&q, 0, 1, up, 10), 1);
  EXPECT_EQ(q.rgb[0][2], 255);
  KO_PALETTE r = make_palette(200, 200, 200);
  EXPECT_EQ(ko_pal_fade_step(&r, 0, 1, target, 250), 1);
  EXPECT_EQ(r.rgb[0][0], 0);
  // Entries outside the range are untouched; a range past 255 stops there.
  EXPECT_EQ(r.rgb[1][0], 200);
  EXPECT_EQ(ko_pal_fade_step(&r, 250, 20, target, 250), 6);
}

// Toward a second palette: each entry toward its own target, counted as
// ko_pal_fade_step counts toward one colour.
TEST(Fade, TowardAnotherPaletteEntryByEntry) {
  KO_PALETTE from = make_palette(100, 100, 100);
  KO_PALETTE to = make_palette(100, 100, 100);
  const struct {
    int index;
    uint8_t target[3];
  } moves[] = {{3, {105, 100, 100}}, {4, {100, 75, 100}}, {5, {100, 100, 0}}, {6, {255, 0, 255}}};
  for (const auto& m : moves) std::memcpy(to.rgb[m.index], m.target, 3);
  const KO_PALETTE untouched = from;
  // Entries 3..6 differ from their targets; only 3..5 lie in the range.
  EXPECT_EQ(ko_pal_fade_to(&from, &to, 3, 3, 10), 3);
  EXPECT_EQ(std::memcmp(from.rgb[3], to.rgb[3], 3), 0);  // 5 short: there in one step
  EXPECT_EQ(from.rgb[4][1], 90);
  EXPECT_EQ(from.rgb[5][2], 90);
  EXPECT_EQ(std::memcmp(from.rgb[6], untouched.rgb[6], 3), 0);
  // Entry 6 is 155 below in red and blue: 16 steps of 10; the 17th call
  // finds every entry at its target.
  int calls = 1;
  while (ko_pal_fade_to(&from, &to, 0, 255, 10) != 0) ++calls;
  EXPECT_EQ(std::memcmp(from.rgb, to.rgb, 255 * 3), 0);
  EXPECT_EQ(calls, 17);
  EXPECT_EQ(ko_pal_fade_to(&from, &to, 250, 20, 10), 0);  // a range past 255 stops there
  EXPECT_EQ(ko_pal_fade_to(nullptr, &to, 0, 1, 10), 0);
  EXPECT_EQ(ko_pal_fade_to(&from, nullptr, 0, 1, 10), 0);
}

TEST(Palette, LoadsTheLastBytesOfAFileAndRefusesShortOnes) {
  dsp_env env;
  std::string file(900, '\x01');
  file[900 - 769] = 12;
  for (int i = 0; i < 768; ++i) file[900 - 768 + i] = static_cast<char>(i % 251);
  temp_dir::write("PAL.PCX", file);
  temp_dir::write("SHORT.PCX", std::string(767, '\x02'));
  KO_PALETTE* p = ko_pal_load_pcx("PAL.PCX");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->rgb[0][0], 0);
  EXPECT_EQ(p->rgb[100][1], 301 % 251);
  EXPECT_EQ(p->rgb[255][2], 767 % 251);
  ko_pal_free(p);
  EXPECT_EQ(ko_pal_load_pcx("SHORT.PCX"), nullptr);
  EXPECT_EQ(ko_pal_load_pcx("MISSING.PCX"), nullptr);
  ko_pal_free(nullptr);
}

TEST(Palette, SetAppliesThroughTheBackEndAndShowsAtTheNextCopy) {
  dsp_env env;
  ASSERT_TRUE(env.init_and_start());
  KO_PALETTE p = make_palette(0, 0, 0);
  p.rgb[7][0] = 0x12;
  p.rgb[7][1] = 0x34;
  p.rgb[7][2] = 0x56;
  ko_pal_set(&p);
  EXPECT_EQ(dsp.palette_set, 1);
  EXPECT_EQ(dsp_screen.display_palette[21], 0x12);
  EXPECT_EQ(backend.rgb32[7], 0x123456u);
  std::memset(dsp_screen.screen_buffer.pixels, 7,
              static_cast<size_t>(dsp_screen.screen_buffer.width) * dsp_screen.screen_buffer.height);
  ko_dsp_show_image(&dsp_screen.screen_buffer, 0);
  ko_dsp_present();
  ASSERT_FALSE(plat::headless::frames().empty());
  EXPECT_EQ(plat::headless::frames().back().rgb(10, 10), 0x123456u);
}

// One entry of the display's palette goes through the back end: into the
// lookup table at 32 bits, into the device palette at 8 bits (shown at once).
TEST(Palette, SetEntryChangesOneEntryAndIgnoresOtherIndices) {
  for (const char* settings : {"", "[Display]\nFullscreen=1\nResolution=640x480x8\n"}) {
    SCOPED_TRACE(settings);
    dsp_env env;
    dsp_env::settings(settings);
    ASSERT_TRUE(env.init_and_start());
    const bool eight = dsp_screen.video_modes[dsp_screen.current_mode].bits_per_pixel == 8;
    KO_PALETTE p = make_palette(1, 2, 3);
    ko_pal_set(&p);
    ko_pal_set_entry(7, 0x12, 0x34, 0x56);
    EXPECT_EQ(dsp_screen.display_palette[21], 0x12);
    EXPECT_EQ(dsp_screen.display_palette[23], 0x56);
    EXPECT_EQ(dsp_screen.display_palette[24], 1);
    if (eight) {
      const auto& f = plat::headless::frames().back();
      EXPECT_EQ(f.palette[7].green, 0x34);
      EXPECT_EQ(f.palette[8].green, 2);
    } else {
      EXPECT_EQ(backend.rgb32[7], 0x123456u);
    }
    const std::vector<uint8_t> before(dsp_screen.display_palette, dsp_screen.display_palette + 768);
    const uint64_t frames = plat::headless::frame_count();
    ko_pal_set_entry(256, 9, 9, 9);
    ko_pal_set_entry(-1, 9, 9, 9);
    EXPECT_EQ(std::vector<uint8_t>(dsp_screen.display_palette, dsp_screen.display_palette + 768), before);
    EXPECT_EQ(plat::headless::frame_count(), frames);
  }
}

TEST(Palette, EightBitPaletteChangesAtOnce) {
  dsp_env env;
  dsp_env::settings("[Display]\nFullscreen=1\nResolution=640x480x8\n");
  ASSERT_TRUE(env.init_and_start());
  KO_PALETTE p = make_palette(0, 0, 0);
  p.rgb[0][0] = 200;
  uint64_t before = plat::headless::frame_count();
  ko_pal_set(&p);
  EXPECT_GT(plat::headless::frame_count(), before);
  const auto& f = plat::headless::frames().back();
  EXPECT_TRUE(f.has_palette);
  EXPECT_EQ(f.palette[0].red, 200);
}

// On an 8-bit display the static-colour variant shows the desktop's own
// colours at both ends of the palette and the picture's between them.
TEST(Palette, StaticColourVariantShowsTheDesktopColours) {
  dsp_env env;
  dsp_env::settings("[Display]\nFullscreen=1\nResolution=640x480x8\n");
  ASSERT_TRUE(env.init_and_start());
  KO_PALETTE p = make_palette(10, 20, 30);
  ko_dsp_set_palette8_static(&p.rgb[0][0]);
  const auto& f = plat::headless::frames().back();
  ASSERT_TRUE(f.has_palette);
  const struct {
    int index;
    uint8_t r, g, b;
  } expect[] = {{0, 0, 0, 0}, {1, 128, 0, 0}, {9, 166, 202, 240}, {10, 10, 20, 30},
                {245, 10, 20, 30}, {246, 255, 251, 240}, {255, 255, 255, 255}};
  for (const auto& e : expect) {
    EXPECT_EQ(f.palette[e.index].red, e.r) << e.index;
    EXPECT_EQ(f.palette[e.index].green, e.g) << e.index;
    EXPECT_EQ(f.palette[e.index].blue, e.b) << e.index;
  }
}

}  // namespace
