/*
 * Builds the 256-colour palette and saves it inside a picture that charts it. The system colours
 * go in first, then the ramps, then the fixed black and white, so a later step wins where entries
 * overlap. Ramp colours stay in floating point until they are stored.
 */
#include "tools/mkdata/palette.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "display/image/ko_img.h"
#include "platform/plat.h"

namespace mkdata {

namespace {

struct rgb {
  double r, g, b;
};

// A ramp through three key colours: its darkest, its body colour at 'mid'
// (0 to 1 along the ramp) and its lightest.
struct ramp_def {
  // Gives the first palette entry and the number of entries that the three key colours are spread
  // over.
  palette_ramp ramp;
  rgb dark, body, light;
  double mid;
};

const ramp_def RAMPS[] = {
    {{"GREY", pal::GREY, 16}, {8, 8, 8}, {128, 128, 128}, {246, 246, 246}, 0.5},
    {{"STEEL", pal::STEEL, 16}, {18, 22, 30}, {96, 106, 122}, {238, 243, 252}, 0.55},
    {{"BRASS", pal::BRASS, 16}, {40, 24, 4}, {176, 124, 32}, {255, 242, 176}, 0.6},
    {{"WOOD", pal::WOOD, 16}, {36, 18, 8}, {132, 74, 34}, {226, 176, 116}, 0.55},
    {{"RED", pal::RED, 16}, {40, 0, 4}, {206, 22, 32}, {255, 176, 166}, 0.6},
    {{"ORANGE", pal::ORANGE, 16}, {64, 20, 0}, {242, 122, 0}, {255, 246, 120}, 0.5},
    {{"GREEN", pal::GREEN, 16}, {0, 28, 12}, {44, 184, 76}, {204, 255, 204}, 0.6},
    {{"BLUE", pal::BLUE, 16}, {0, 6, 40}, {32, 84, 206}, {182, 222, 255}, 0.6},
    {{"PURPLE", pal::PURPLE, 11}, {24, 0, 40}, {124, 42, 172}, {232, 192, 255}, 0.6},
    {{"HIGHLIGHT", pal::HIGHLIGHT, 11}, {255, 136, 0}, {255, 222, 40}, {255, 255, 232}, 0.5},
    {{"GLASS", pal::GLASS, 16}, {30, 60, 72}, {122, 192, 212}, {236, 255, 255}, 0.6},
    {{"NEON_PINK", pal::NEON_PINK, 12}, {80, 0, 42}, {255, 40, 164}, {255, 222, 246}, 0.6},
    {{"NEON_CYAN", pal::NEON_CYAN, 12}, {0, 50, 72}, {0, 222, 255}, {222, 255, 255}, 0.6},
    {{"NEON_LIME", pal::NEON_LIME, 12}, {30, 60, 0}, {152, 255, 22}, {242, 255, 212}, 0.6},
    {{"CREAM", pal::CREAM, 16}, {62, 40, 28}, {222, 182, 142}, {255, 250, 236}, 0.55},
    {{"SHADOW", pal::SHADOW, 16}, {3, 3, 6}, {24, 24, 36}, {50, 48, 68}, 0.5},
};

// The fixed system colours of an 8-bit desktop: entries 0-9, 246-255.
const uint8_t SYSTEM_LOW[10][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},
                                   {0, 0, 128},   {128, 0, 128}, {0, 128, 128},   {192, 192, 192},
                                   {192, 220, 192}, {166, 202, 240}};
// Row 0 is entry 246 and row 9 is entry 255.
const uint8_t SYSTEM_HIGH[10][3] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                                    {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                                    {0, 255, 255},   {255, 255, 255}};

rgb lerp(const rgb& a, const rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Blends dark to body below mid and body to light from there on. In GREY, entry 7 has t = 7/15 and
// comes to 120, entry 8 comes to about 136, so the exact body colour 128 falls between them.
rgb ramp_colour(const ramp_def& d, int i) {
  const double t = d.ramp.count > 1 ? static_cast<double>(i) / (d.ramp.count - 1) : 0;
  // mid must stay below 1, as the last entry has t = 1 and would divide zero by zero.
  return t < d.mid ? lerp(d.dark, d.body, t / d.mid) : lerp(d.body, d.light, (t - d.mid) / (1 - d.mid));
}

// Rounds to the nearest level. Channels must lie in 0 to 255, which holds for blends between key
// colours in that range.
void put(std::vector<uint8_t>& p, int entry, const rgb& c) {
  p[entry * 3] = static_cast<uint8_t>(std::lround(c.r));
  p[entry * 3 + 1] = static_cast<uint8_t>(std::lround(c.g));
  p[entry * 3 + 2] = static_cast<uint8_t>(std::lround(c.b));
}

}  // namespace

// Hands out only names and positions; the key colours stay private to this table.
std::vector<palette_ramp> palette_ramps() {
  std::vector<palette_ramp> out;
  for (const ramp_def& d : RAMPS) out.push_back(d.ramp);
  return out;
}

std::vector<uint8_t> game_palette() {
  std::vector<uint8_t> p(768, 0);
  for (int i = 0; i < 10; ++i)
    for (int c = 0; c < 3; ++c) {
      p[i * 3 + c] = SYSTEM_LOW[i][c];
      p[(246 + i) * 3 + c] = SYSTEM_HIGH[i][c];
    }
  for (const ramp_def& d : RAMPS)
    for (int i = 0; i < d.ramp.count; ++i) put(p, d.ramp.first + i, ramp_colour(d, i));
  // Set after the ramps so that no ramp can overwrite them.
  put(p, pal::BLACK, {0, 0, 0});
  put(p, pal::WHITE, {255, 255, 255});
  return p;
}

bool write_palette() {
  constexpr int16_t W = 256, H = 128;
  std::string path;
  if (!plat::resolve_path(PALETTE_FILE, path)) return false;
  std::error_code ec;
  // The error code keeps this call from throwing; the result of the save below decides success.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);

  const KO_RECT rect{0, 0, W, H};
  PCX_BITMAP image;
  if (!ko_img_create(&image, &rect)) return false;
  // Draws a 16 by 16 grid of blocks, 16 pixels wide and 8 high, showing each index once. Pixel
  // (40, 20) gets 2 * 16 + 2 = 34.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) image.pixels[y * W + x] = static_cast<uint8_t>((y / 8) * 16 + x / 16);
  const std::vector<uint8_t> p = game_palette();
  KO_PALETTE colours;
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) colours.rgb[i][c] = p[i * 3 + c];
  image.palette = &colours;
  // The result is kept rather than returned at once, so the image is freed after a failed save
  // too.
  const int saved = ko_img_save_pcx(&image, PALETTE_FILE, nullptr);
  // The palette is a local variable, so it is detached before the image is freed.
  image.palette = nullptr;
  ko_img_free(&image);
  return saved == 1;
}

}  // namespace mkdata
