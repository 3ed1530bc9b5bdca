// Long runs of drawer calls whose parameters cross every edge of the view
// and take every flag and draw mode, the frame after each call hashed: a
// baseline of the drawers' exact pixels that faster inner loops must keep.
// Set KO_SCENE_DIR to see the last frame of each run.
#include <gtest/gtest.h>

#include <cinttypes>
#include <functional>
#include <vector>

#include "engine/internal/raster.h"
#include "engine/internal/transp_state.h"
#include "engine/transp.h"
#include "engine/view.h"
#include "tests/engine/scene_fixture.h"
#include "tests/support/core_env.h"

namespace {

// A fixed sequence of numbers in lo..hi, the same on every machine.
struct sequence {
  uint32_t state = 12345;
  int32_t in(int32_t lo, int32_t hi) {
    state = state * 1664525u + 1013904223u;
    return lo + int32_t((state >> 8) % uint32_t(hi - lo + 1));
  }
  bool coin() { return in(0, 1) != 0; }
};

// The frame, the tables and the textures the calls draw with: atlas walls
// with and without holes, a bitmap at the atlas's last bytes (reads beyond
// it are held back), sprites with holes of every shape and empty rows.
struct sweep {
  core_env env;
  scene s{4, 4, 96, 64};
  sequence seq;
  std::vector<const uint8_t*> textures;
  std::vector<int16_t> sprite_bitmaps_made;
  const uint8_t* dim_row = nullptr;

  sweep() {
    for (int i = 0; i < 3; ++i)
      textures.push_back(level.tile_buffer +
                         s.bitmaps[size_t(s.wall_bitmap(2 + i, i == 1))].atlas_offset);
    textures.push_back(level.tile_buffer + s.bitmaps[size_t(s.floor_bitmap(5, 6, 7))].atlas_offset);
    textures.push_back(level.tile_buffer + level.tile_buffer_size - 300);
    std::fill(s.atlas.end() - 300, s.atlas.end(), colour(8, 12));
    sprite_bitmaps_made.push_back(s.sprite_bitmap_disc(16, 16, 4));
    sprite_bitmaps_made.push_back(s.sprite_bitmap_disc(5, 31, 6));
    sprite_bitmaps_made.push_back(s.sprite_bitmap_disc(40, 9, 11));
    // A ring: holes inside the rows as well as around them.
    const int16_t ring = s.sprite_bitmap_disc(24, 24, 13);
    for (int y = 8; y < 16; ++y)
      for (int x = 8; x < 16; ++x) s.sprite_pixels.back()[size_t(y * 24 + x)] = 0;
    sprite_bitmaps_made.push_back(ring);
    // Empty rows, rows of one pixel at either end, full rows.
    const int16_t sparse = s.sprite_bitmap_disc(19, 12, 9);
    std::vector<uint8_t>& px = s.sprite_pixels.back();
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 19; ++x) {
        const int kind = y % 4;
        const bool on = kind == 1 ? x == y : kind == 2 ? x == 18 - y % 5 : kind == 3;
        px[size_t(y * 19 + x)] = on ? colour(9, x % 16) : 0;
      }
    sprite_bitmaps_made.push_back(sparse);
    sprite_bitmaps_made.push_back(s.sprite_bitmap_disc(131, 7, 3));
    dim_row = s.light.data() + (3 * 16 + 6) * 256;
    for (size_t i = 0; i < s.frame.size(); ++i) s.frame[i] = uint8_t(i * 7 % 251);
  }
  const uint8_t* light() {
    const int k = seq.in(0, 2);
    return k == 0 ? nullptr : k == 1 ? dim_row : transp.full_light_row;
  }
  int32_t across(int32_t size) { return seq.in(-size, 2 * size); }
};

void walls(sweep& w) {
  sequence& q = w.seq;
  view.shade_cells = uint8_t(q.coin());
  const int32_t depth_a = q.in(1, 140), depth_b = q.coin() ? depth_a : q.in(1, 140);
  const int32_t top_a = w.across(64), top_b = w.across(64);
  draw_wall_face(top_a, top_b, top_a + q.in(-5, 90), top_b + q.in(-5, 90), w.across(96),
                 w.across(96), depth_a, depth_b, q.in(-40, 300) * 4096, q.in(-40, 300) * 4096,
                 q.in(0, 900), q.in(0, 900), w.textures[size_t(q.in(0, 4))], uint8_t(q.coin()),
                 uint8_t(q.coin()), uint8_t(q.in(0, 3)), uint8_t(q.coin()), w.light(),
                 int16_t(q.in(0, 3) == 0));
}

void flat_faces(sweep& w) {
  sequence& q = w.seq;
  view.shade_cells = uint8_t(q.coin());
  const int32_t left_a = w.across(96), left_b = w.across(96);
  draw_flat_face(left_a, left_b, left_a + q.in(-4, 120), left_b + q.in(-4, 120), w.across(64),
                 w.across(64), q.in(1, 40000), q.in(1, 40000), q.in(-10, 40) * 65536,
                 q.in(-10, 40) * 65536, w.textures[size_t(q.in(0, 4))], uint8_t(q.coin()),
                 w.light());
}

void sprites(sweep& w) {
  sequence& q = w.seq;
  view.shade_sprites = uint8_t(q.coin());
  static const uint8_t modes[] = {0, 0, 1, 3};  // table 3 is missing: drawn opaque
  map_object& o = level.objects[1];
  o.bitmap = w.sprite_bitmaps_made[size_t(q.in(0, 5))];
  o.width = int16_t(q.in(1, 40));
  o.height = int16_t(q.in(1, 40));
  o.draw_mode = modes[q.in(0, 3)];
  o.mirror_x = uint8_t(q.coin());
  o.mirror_y = uint8_t(q.coin());
  o.x = q.in(-30, 30);
  o.y = q.in(-30, 20);
  o.z = 0;
  const double left = q.in(-20, 110) + q.in(0, 9) / 10.0;
  draw_object(1, 0, 0, q.in(38, 600) / 8.0, left, left + q.in(-5, 120), q.in(-10, 60),
              q.in(-60, 10), w.light());
}

struct sweep_case {
  const char* name;
  std::function<void(sweep&)> call;
  uint64_t hash;
};

TEST(RasteriserSweeps, KeepTheirFrames) {
  const sweep_case cases[] = {
      {"sweep_walls", walls, 0x0c8eda7aeebfd3feull},
      {"sweep_flat_faces", flat_faces, 0x0327fada8a8a6bebull},
      {"sweep_sprites", sprites, 0x1576f622baf7ba24ull},
  };
  for (const sweep_case& c : cases) {
    sweep w;
    // Each call's frame goes into the hash, so later calls hide nothing.
    uint64_t hash = 0;
    for (int i = 0; i < 600; ++i) {
      c.call(w);
      hash = hash * 31 + w.s.hash();
    }
    w.s.save(c.name);
    EXPECT_EQ(hash, c.hash) << c.name << " hash 0x" << std::hex << hash;
  }
}

}  // namespace
