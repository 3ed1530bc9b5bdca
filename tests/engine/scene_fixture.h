// Small worlds built in memory for the renderer's tests: tables, atlas,
// sprites, a palette of 16 hues x 16 brightness levels, a light table that
// dims by light b, a blend table, and the frame. Frames can be written as
// PPM pictures (set KO_SCENE_DIR) to be looked at.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/internal/raster.h"
#include "engine/internal/render_state.h"
#include "engine/internal/transp_state.h"
#include "engine/objects.h"
#include "engine/render.h"
#include "engine/transp.h"
#include "engine/view.h"
#include "engine/world.h"

// Colour index of hue h (0..15) at brightness l (0..15).
constexpr uint8_t colour(int hue, int level) { return uint8_t(hue * 16 + level); }

struct scene {
  std::vector<world_cell> cells;
  std::vector<cell_object_list> lists;
  std::vector<tile_def> tile_table = std::vector<tile_def>(TILE_TABLE_SIZE);
  std::vector<tile_bitmap> bitmaps = std::vector<tile_bitmap>(BITMAP_TABLE_SIZE);
  std::vector<sprite_bitmap> sprite_bms = std::vector<sprite_bitmap>(SPRITE_BITMAP_TABLE_SIZE);
  std::vector<sprite_def> sprite_table = std::vector<sprite_def>(SPRITE_TABLE_SIZE);
  std::vector<map_object> object_table = std::vector<map_object>(OBJECT_TABLE_SIZE);
  std::vector<std::vector<uint8_t>> sprite_pixels;
  std::vector<uint8_t> atlas;
  std::vector<uint8_t> light = std::vector<uint8_t>(TRANSP_TABLE_BYTES);
  std::vector<uint8_t> blend = std::vector<uint8_t>(TRANSP_TABLE_BYTES);
  std::vector<uint8_t> frame;
  int floors = 0, walls = 0, next_tile = 1;
  // Two bands of 8 floor slots (32 x 32), then four bands of 8 wall slots
  // (32 x 256), then the slack the loader leaves after the atlas.
  static constexpr int FLOOR_REGION = 2 * 32 * 256;
  static constexpr int WALL_REGION = 4 * 256 * 256;

  scene(int columns, int rows, int view_w = 320, int view_h = 200) {
    engine_reset_state();
    settings.world_columns = columns;
    settings.world_rows = rows;
    cells.resize(size_t(columns * rows));
    for (auto& c : cells) c = {0, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, 15};
    lists.resize(cells.size());
    atlas.resize(FLOOR_REGION + WALL_REGION + 65536);
    level.world = cells.data();
    level.tiles_obj = lists.data();
    level.tiles = tile_table.data();
    level.bitmap_index = bitmaps.data();
    level.sprite_bitmaps = sprite_bms.data();
    level.sprites = sprite_table.data();
    level.objects = object_table.data();
    level.tile_buffer = atlas.data();
    level.tile_buffer_size = int32_t(atlas.size());
    // Light row (a, b) keeps the hue and scales the level by b / 15.
    for (int a = 0; a < 16; ++a)
      for (int b = 0; b < 16; ++b)
        for (int c = 0; c < 256; ++c)
          light[size_t((a * 16 + b) * 256 + c)] = colour(c / 16, (c % 16) * b / 15);
    // Blend: the source hue at the mean of both levels.
    for (int s = 0; s < 256; ++s)
      for (int d = 0; d < 256; ++d) blend[size_t(s * 256 + d)] = colour(s / 16, (s % 16 + d % 16) / 2);
    transp.transp_tables[0] = blend.data();
    transp.transp_tables[LIGHT_TABLE] = light.data();
    transp.full_light_row = light.data() + 15 * 256;
    transp.transp_count = 5;
    resize(view_w, view_h);
  }
  ~scene() {
    if (renderer.quad_buffer) deinit_3d_engine();
    engine_reset_state();
  }
  scene(const scene&) = delete;
  scene& operator=(const scene&) = delete;

  void resize(int w, int h) {
    frame.assign(size_t(w * h), 0);
    view.render_target = frame.data();
    set_view_size(h - 1, w - 1);
    if (renderer.quad_buffer) deinit_3d_engine();
    init_3d_engine();
    level.tile_buffer_size = int32_t(atlas.size());
  }

  // A floor bitmap: a checker of two hues with a frame line of a third.
  int16_t floor_bitmap(int hue_a, int hue_b, int edge_hue) {
    const int i = floors++;
    const int32_t offset = ((i * 32) / 256) * 32 * 256 + (i * 32) % 256;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const bool edge = x == 0 || y == 0;
        const int hue = edge ? edge_hue : ((x / 8 + y / 8) % 2 ? hue_a : hue_b);
        atlas[size_t(offset + y * 256 + x)] = colour(hue, 15 - (x + y) % 3);
      }
    return add_bitmap(offset, 0, 0, 0);
  }

  // A wall bitmap: horizontal bands of a hue, optionally with holes of
  // colour 0 and a blend number.
  int16_t wall_bitmap(int hue, bool holes = false, uint8_t blend_number = 0,
                      bool bottom_aligned = false) {
    const int j = walls++;
    const int32_t offset = FLOOR_REGION + ((j * 32) / 256) * 256 * 256 + (j * 32) % 256;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 32; ++x) {
        uint8_t c = colour(hue, (y / 16) % 2 ? 14 : 10);
        if (x == 0 || y % 64 == 0) c = colour(hue, 4);
        if (holes && (x / 8 + y / 32) % 2) c = 0;
        atlas[size_t(offset + y * 256 + x)] = c;
      }
    return add_bitmap(offset, holes, blend_number, bottom_aligned);
  }

  int16_t add_bitmap(int32_t offset, bool has0, uint8_t blend_number, bool bottom) {
    const int16_t n = int16_t(level.bitmap_count++);
    bitmaps[size_t(n)] = {};
    bitmaps[size_t(n)].atlas_offset = offset;
    bitmaps[size_t(n)].has_colour0 = has0;
    bitmaps[size_t(n)].blend = blend_number;
    bitmaps[size_t(n)].bottom_aligned = bottom;
    return n;
  }

  int16_t tile(int16_t up, int16_t down, int16_t far, int16_t near, int16_t left, int16_t right,
               int16_t stretch = 0) {
    const int16_t n = int16_t(next_tile++);
    tile_table[size_t(n)] = {1, up, down, far, near, left, right, stretch, stretch, stretch, stretch};
    return n;
  }

  world_cell& cell(int row, int col) { return cells[size_t(row * settings.world_columns + col)]; }

  // A block: level up face at top, level down face at bottom.
  void block(int row, int col, int16_t tile_number, int16_t top, int16_t bottom) {
    cell(row, col) = {tile_number, 0, 0, {top, top, top, top}, {bottom, bottom, bottom, bottom}, 0, 15};
  }

  // A sprite bitmap: a disc of hue with colour 0 around; the left third has
  // a brighter level so mirroring shows.
  int16_t sprite_bitmap_disc(int w, int h, int hue) {
    std::vector<uint8_t> px(size_t(w * h), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
        if (dx * dx + dy * dy < 0.25) px[size_t(y * w + x)] = colour(hue, x < w / 3 ? 15 : 8);
      }
    sprite_pixels.push_back(px);
    const int16_t n = int16_t(level.sprite_bitmap_count++);
    sprite_bms[size_t(n)] = {};
    sprite_bms[size_t(n)].width = int16_t(w);
    sprite_bms[size_t(n)].height = int16_t(h);
    sprite_bms[size_t(n)].pixels = sprite_pixels.back().data();
    sprite_bms[size_t(n)].animation = -1;
    return n;
  }

  int16_t add_object(int16_t bitmap, int16_t width, int16_t height, double x, double y, double z,
                     uint8_t draw_mode = 0) {
    const int16_t n = int16_t(++level.object_count);
    map_object& o = object_table[size_t(n)];
    o = {};
    o.bitmap = bitmap;
    o.width = o.linked_width = width;
    o.height = height;
    o.draw_mode = draw_mode;
    o.linked_column = NOT_LINKED;
    o.light_b = 15;
    move_object(n, x, y, z);
    return n;
  }

  uint64_t hash() const {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : frame) h = (h ^ b) * 1099511628211ull;
    return h;
  }

  // Writes the frame as a PPM picture when KO_SCENE_DIR names a folder.
  void save(const std::string& name) const {
    const char* dir = std::getenv("KO_SCENE_DIR");
    if (!dir) return;
    const int w = view.view_max_x + 1, h = view.view_max_y + 1;
    std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
    out << "P6 " << w << " " << h << " 255\n";
    for (uint8_t c : frame) {
      const uint8_t rgb[3] = {palette_r(c), palette_g(c), palette_b(c)};
      out.write(reinterpret_cast<const char*>(rgb), 3);
    }
  }
  static uint8_t level_of(uint8_t c, int weight) { return uint8_t((c % 16) * weight / 15); }
  static uint8_t palette_r(uint8_t c) { return level_of(c, hue_rgb(c / 16)[0]); }
  static uint8_t palette_g(uint8_t c) { return level_of(c, hue_rgb(c / 16)[1]); }
  static uint8_t palette_b(uint8_t c) { return level_of(c, hue_rgb(c / 16)[2]); }
  static const uint8_t* hue_rgb(int hue) {
    static const uint8_t table[16][3] = {
        {255, 255, 255}, {255, 60, 60},  {60, 220, 60},  {70, 110, 255},
        {255, 220, 60},  {230, 80, 230}, {60, 220, 230}, {255, 150, 50},
        {160, 110, 60},  {150, 150, 150}, {120, 255, 160}, {255, 140, 170},
        {120, 60, 200},  {200, 255, 80},  {40, 90, 90},   {180, 180, 255}};
    return table[hue];
  }
};
