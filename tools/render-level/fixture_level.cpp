/*
 * Generates a complete small level from arithmetic, so no art files are needed. write_level()
 * builds the definition, map and blend tables as byte strings and hands them to write(); textures
 * go through picture(), which asks a painter function for the palette index of each pixel. All the
 * parts share one colour scheme, hue times 16 plus level, so palette(), the painters and the blend
 * tables must agree on it. The definition and the map are tied together by the tile and sprite
 * numbers.
 */
#include "tools/render-level/fixture_level.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/plat.h"
#include "tools/assets/def_text.h"
#include "tools/assets/engine_pcx.h"
#include "tools/assets/map_file.h"
#include "tools/assets/transp_tab.h"

namespace fixture {
namespace {

// The palette: 16 hues of 16 brightness levels; index hue * 16 + level.
constexpr uint8_t colour(int hue, int level) { return uint8_t(hue * 16 + level); }

// RGB of each hue at full brightness, level 15; palette() scales them down for the lower levels.
const uint8_t hues[16][3] = {{250, 250, 250}, {250, 60, 60},   {60, 210, 70},  {70, 110, 250},
                             {250, 215, 60},  {220, 80, 220},  {60, 210, 225}, {250, 145, 40},
                             {150, 100, 60},  {150, 150, 160}, {110, 250, 160}, {250, 130, 170},
                             {120, 70, 210},  {190, 250, 80},  {40, 100, 110},  {170, 175, 250}};

std::vector<uint8_t> palette() {
  std::vector<uint8_t> p(768);
  // Integer scaling makes level 0 black in every hue. Index 20 is hue 1, level 4, so its red is
  // 250 * 4 / 15 = 66 and its green 60 * 4 / 15 = 16.
  for (int i = 0; i < 256; ++i)
    for (int k = 0; k < 3; ++k) p[size_t(i * 3 + k)] = uint8_t(hues[i / 16][k] * (i % 16) / 15);
  return p;
}

bool write(const std::string& name, const std::string& bytes) {
  std::string path;
  if (!plat::resolve_path(name.c_str(), path)) return false;
  const std::filesystem::path p(path);
  std::error_code ec;
  // The error code is not looked at: if the folder is missing, the open below fails and the
  // stream's state returns false.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return bool(out);
}

using painter = std::function<uint8_t(int x, int y)>;

// Pixels are stored row by row without padding. The painter gets no size, so one that depends on
// it must be given the same w and h.
bool picture(const std::string& name, int w, int h, const painter& paint) {
  assets::engine_pcx_picture pic;
  pic.width = w;
  pic.height = h;
  pic.palette = palette();
  pic.pixels.resize(size_t(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pic.pixels[size_t(y * w + x)] = paint(x, y);
  return write(name, assets::engine_pcx_bytes(pic));
}

// ---------------------------------------------------------------- textures

uint8_t felt(int x, int y) {
  // Gives 0 to 2, so the felt stays within levels 11 to 13. The dark line runs along two edges
  // only; neighbouring tiles complete the grid.
  const int grain = (x * 7 + y * 13 + (x * y) % 5) % 3;
  const bool line = x == 0 || y == 0;
  return line ? colour(14, 9) : colour(3, 11 + grain);
}

uint8_t arrow(int x, int y) {
  // The half-width shrinks as y grows: at y = 7 the limit is 10, giving 19 pixels, and at y = 25
  // it is 1, leaving only x = 16.
  const bool in_arrow = y > 6 && y < 26 && std::abs(x - 16) < (26 - y) / 2 + 1;
  return in_arrow ? colour(4, 15 - (y % 3)) : felt(x, y);
}

// The level peaks at 9 + 3 + 3 = 15. A larger term would spill into the next hue.
uint8_t metal(int x, int y) { return colour(9, 9 + (x / 4 + y / 2) % 4 + (y % 16 == 0 ? 3 : 0)); }

uint8_t brick(int x, int y) {
  // Odd courses shift their upright joints by half a brick: x = 0 and 16 in the first course, 8
  // and 24 in the second.
  const bool mortar = y % 16 == 0 || (x + (y / 16 % 2) * 8) % 16 == 0;
  return mortar ? colour(9, 6) : colour(1, 9 + (x * 3 + y) % 4);
}

// The bands move one pixel every two rows, 16 over a 32-pixel tile. That is one full period, so
// tiles join without a seam.
uint8_t stripe(int x, int y) { return ((x + y / 2) / 8) % 2 ? colour(4, 14) : colour(0, 3); }

uint8_t rail(int x, int y) {
  if ((x / 4 + y / 16) % 2) return 0;  // holes: the wall is drawn with colour 0 transparent
  return colour(6, 12 + (y % 4 == 0));
}

uint8_t glass(int x, int y) { return colour(6, 8 + (x + y) % 8); }

uint8_t disc(int w, int h, int x, int y, int hue) {
  // Pixel centres are scaled to -0.5..0.5 on both axes, so an unequal w and h gives an ellipse
  // that still fills the picture.
  const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
  const double r = dx * dx + dy * dy;
  if (r >= 0.25) return 0;
  // The highlight sits up and left of the centre. A light of 1 gives level 16, which the clamp
  // cuts to 15 to keep the hue.
  const double light = 1.0 - std::sqrt(((dx + 0.15) * (dx + 0.15) + (dy + 0.15) * (dy + 0.15)) * 2);
  return colour(hue, std::clamp(int(4 + light * 12), 1, 15));
}

uint8_t flipper(int x, int y) {
  const double t = x / 48.0;
  // The blade narrows from 6 pixels either side of row 8 to about 2 at the right end.
  const double half = 6 - 4 * t;
  if (std::abs(y - 8) > half) return 0;
  return colour(0, 14 - int(std::abs(y - 8)));
}

// ---------------------------------------------------------------- tables

std::string transp_tables() {
  std::vector<assets::transp_table> tables;
  // 1: half and half; 2: glow; 3: shadow; 4: tint.
  tables.push_back(assets::make_transp_table(
      [](int s, int d) { return colour(s / 16, (s % 16 + d % 16) / 2); }));
  // Adds half the source level to the level below, under the source's hue. Levels 10 and 12 give
  // 17, capped at 15 so that the sum cannot change the hue.
  tables.push_back(assets::make_transp_table(
      [](int s, int d) { return colour(s / 16, std::min(15, s % 16 / 2 + d % 16)); }));
  tables.push_back(assets::make_transp_table([](int, int d) { return colour(d / 16, d % 16 / 2); }));
  tables.push_back(assets::make_transp_table(
      [](int s, int d) { return colour(s / 16, std::max(s % 16, d % 16) - 1); }));
  // 5: the light table, row a * 16 + b: a warms toward hue 7, b dims.
  tables.push_back(assets::make_transp_table([](int row, int c) {
    // With b = 15 the level is unchanged, with b = 0 it is black. Row 154 is a = 9, b = 10: colour
    // 60 (hue 3, level 12) becomes level 8 of hue 7, index 120.
    const int a = row / 16, b = row % 16;
    const int level = (c % 16) * b / 15;
    return a > 8 ? colour(7, level) : colour(c / 16, level);
  }));
  return assets::transp_tab_bytes(tables);
}

// Tile and sprite lines refer to pictures by the names declared before them. Their numbers are the
// ones map() stores through block() and object(), so change both together.
std::string definition() {
  assets::def_text d;
  d.raw("; fixture table for the renderer");
  d.setting('a', 24).setting('b', 60).setting('c', 12);
  d.setting('d', 32).setting('e', 32).setting('f', 128).setting('i', 100);
  d.floor("FELT", "level\\felt.pcx").floor("ARROW", "level\\arrow.pcx");
  d.floor("METAL", "level\\metal.pcx").floor("STRIPE", "level\\stripe.pcx");
  d.wall("BRICK", "level\\brick.pcx").wall("STEEL", "level\\steel.pcx");
  d.wall("RAIL", "level\\rail.pcx").wall("GLASS", "level\\glass.pcx%1");
  d.sprite_bitmap("BALL", "level\\ball.pcx").sprite_bitmap("FLIP", "level\\flipper.pcx");
  d.sprite_bitmap("CAP", "level\\cap.pcx").sprite_bitmap("GLOW", "level\\glow.pcx");
  d.tile(1, "FELT", "NULL", "NULL", "NULL", "NULL", "NULL");
  d.tile(2, "ARROW", "NULL", "NULL", "NULL", "NULL", "NULL");
  d.tile(3, "METAL", "METAL", "BRICK", "BRICK", "BRICK", "BRICK");
  d.tile(4, "STRIPE", "METAL", "STEEL", "STEEL", "STEEL", "STEEL");
  d.tile(5, "METAL", "METAL", "RAIL", "RAIL", "RAIL", "RAIL");
  d.tile(6, "FELT", "METAL", "GLASS", "GLASS", "GLASS", "GLASS");
  d.tile(7, "METAL", "METAL", "STEEL!", "STEEL!", "STEEL!", "STEEL!");
  d.sprite(10, "BALL", 8, 8, 0);
  d.sprite(11, "FLIP", 6, 24, 0);
  d.sprite(12, "CAP", 10, 14, 0);
  d.sprite(13, "GLOW", 16, 16, 2);
  return d.text;
}

// Makes a flat cell, with all four corners at one height. Slopes start from it and then overwrite
// single entries of up.
assets::map_cell_record block(int16_t tile, int16_t top, int16_t bottom) {
  assets::map_cell_record c;
  c.tile = tile;
  for (int k = 0; k < 4; ++k) {
    c.up[k] = top;
    c.down[k] = bottom;
  }
  return c;
}

assets::map_object_record object(int16_t sprite, double x, double y, double z) {
  assets::map_object_record o;
  o.sprite = sprite;
  o.x = x;
  o.y = y;
  o.z = z;
  return o;
}

std::string map() {
  assets::map_description m;
  m.columns = 24;
  m.rows = 60;
  m.cells.resize(size_t(m.columns * m.rows));
  auto at = [&](int r, int c) -> assets::map_cell_record& { return m.cells[size_t(r * 24 + c)]; };
  for (int r = 0; r < 60; ++r)
    for (int c = 0; c < 24; ++c) {
      // Later assignments replace the whole cell, so the order decides what remains where features
      // overlap. The light change comes last because another block() would discard it.
      at(r, c) = block(1, 0, -10);
      if (c == 0 || c == 23 || r == 0) at(r, c) = block(3, 36, -10);   // outer walls
      if (c == 19 && r > 8) at(r, c) = block(5, 20, 0);                // plunger lane rail
    }
  for (int r = 40; r < 52; r += 3) at(r, 11) = block(2, 0, -10);       // arrows up the middle
  // Three bumpers, a glass block, a raised ramp along z and a sloped apron.
  for (auto [r, c] : {std::pair{14, 7}, {14, 13}, {19, 10}}) at(r, c) = block(4, 14, 0);
  at(24, 4) = block(6, 18, 0);
  for (int r = 22; r < 34; ++r) {
    // Row r's near height equals row r + 1's far height, so the ramp has no steps: row 22 runs
    // from 36 to 39, row 23 from 33 to 36.
    const int16_t near = int16_t((34 - r) * 3), far = int16_t((35 - r) * 3);
    assets::map_cell_record c = block(7, 0, -10);
    c.up[0] = c.up[2] = near;
    c.up[1] = c.up[3] = far;
    at(r, 16) = c;
  }
  for (int c = 1; c < 8; ++c) {
    assets::map_cell_record s = block(3, 0, -10);
    // Corners 2 and 3 match corners 0 and 1 of the next column, which keeps the slope continuous.
    s.up[0] = int16_t(12 - c);  // slopes down toward the flippers across x
    s.up[1] = int16_t(12 - c);
    s.up[2] = int16_t(11 - c);
    s.up[3] = int16_t(11 - c);
    at(54, c) = s;
  }
  // Dimmer cells in the far corners.
  for (int r = 1; r < 6; ++r)
    for (int c = 1; c < 6; ++c) at(r, c).light_b = 9;
  m.objects.push_back(object(10, 100, 0, 400));
  m.objects.push_back(object(10, 140, 0, 300));
  m.objects.push_back(object(10, 160, 20, 350));  // on the ramp
  m.objects.push_back(object(11, 96, 0, 640));
  assets::map_object_record right = object(11, 168, 0, 640);
  right.mirror_x = 1;
  m.objects.push_back(right);
  // These are the centres of the three bumper cells at 12 units a cell: column 7, row 14 gives 90
  // and 174. Height 14 is the top of those blocks.
  for (auto [x, z] : {std::pair{90.0, 174.0}, {162.0, 174.0}, {126.0, 234.0}}) {
    m.objects.push_back(object(12, x, 14, z));
    m.objects.push_back(object(13, x, 14, z + 3));
  }
  return assets::map_bytes(m);
}

}  // namespace

bool write_level() {
  // The first failure skips everything after it; files already written stay on disk.
  bool ok = write(DEFINITION, definition()) && write(MAP, map()) && write(TRANSP, transp_tables());
  // Each pixel holds its own index, so the picture shows one hue per row, with brightness rising
  // to the right.
  ok = ok && picture(PALETTE, 16, 16, [](int x, int y) { return uint8_t(y * 16 + x); });
  ok = ok && picture("level\\felt.pcx", 32, 32, felt) && picture("level\\arrow.pcx", 32, 32, arrow);
  ok = ok && picture("level\\metal.pcx", 32, 32, metal) &&
       picture("level\\stripe.pcx", 32, 32, stripe);
  ok = ok && picture("level\\brick.pcx", 32, 128, brick) &&
       picture("level\\steel.pcx", 32, 128, metal);
  ok = ok && picture("level\\rail.pcx", 32, 128, rail) && picture("level\\glass.pcx", 32, 128, glass);
  // disc() scales by the size it is given, so the numbers in the lambda must repeat the picture's.
  ok = ok && picture("level\\ball.pcx", 16, 16, [](int x, int y) { return disc(16, 16, x, y, 9); });
  ok = ok && picture("level\\flipper.pcx", 48, 16, flipper);
  ok = ok && picture("level\\cap.pcx", 24, 16, [](int x, int y) { return disc(24, 16, x, y, 1); });
  ok = ok && picture("level\\glow.pcx", 16, 16, [](int x, int y) { return disc(16, 16, x, y, 4); });
  return ok;
}

}  // namespace fixture
