#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/internal/raster.h"
#include "engine/internal/transp_state.h"
#include "engine/view.h"
#include "tests/engine/scene_fixture.h"
#include "tests/support/core_env.h"

namespace {

constexpr uint8_t GUARD = 0xA5;
constexpr int BAND = 4096;  // guard bytes before and after the frame

// A frame with guard bands around it, and a 256 x 256 texture whose texel
// (row, column) tells where it came from.
struct raster_frame {
  core_env env;
  scene world_tables{4, 4, 64, 48};
  std::vector<uint8_t> memory;
  std::vector<uint8_t> texture = std::vector<uint8_t>(65536);
  raster_frame(int w = 64, int h = 48) : memory(size_t(w * h + 2 * BAND), GUARD) {
    world_tables.resize(w, h);
    view.render_target = memory.data() + BAND;
    std::fill(view.render_target, view.render_target + w * h, 0);
    for (int r = 0; r < 256; ++r)
      for (int c = 0; c < 256; ++c) texture[size_t(r * 256 + c)] = uint8_t(1 + (r * 7 + c) % 255);
  }
  uint8_t* render_target_ptr() { return view.render_target; }
  void clear() {
    std::fill(view.render_target,
              view.render_target + (view.view_max_x + 1) * (view.view_max_y + 1), 0);
  }
  std::vector<uint8_t> snapshot() const {
    return std::vector<uint8_t>(view.render_target,
                                view.render_target + (view.view_max_x + 1) * (view.view_max_y + 1));
  }
  uint8_t at(int x, int y) const { return view.render_target[y * (view.view_max_x + 1) + x]; }
  int drawn() const {
    return int(std::count_if(view.render_target,
                             view.render_target + (view.view_max_x + 1) * (view.view_max_y + 1),
                             [](uint8_t p) { return p != 0; }));
  }
  bool guards_intact() const {
    const int size = (view.view_max_x + 1) * (view.view_max_y + 1);
    for (int i = 0; i < BAND; ++i)
      if (memory[size_t(i)] != GUARD || memory[size_t(BAND + size + i)] != GUARD) return false;
    return true;
  }
  void polygon(std::vector<poly_vertex> v) {
    std::vector<uint8_t> rec(QUAD_BUFFER_SIZE);
    quad_set_count(rec.data(), int32_t(v.size()));
    for (size_t i = 0; i < v.size(); ++i) quad_set_vertex(rec.data(), int32_t(i), v[i]);
    fill_polygon_textured(rec.data(), texture.data(), nullptr);
  }
};

TEST(Rasterisers, ShapesOutsideTheViewDrawNothing) {
  raster_frame f;
  const int w = 64, h = 48;
  // Quads wholly left, right, above and below, and one enormous one around.
  const int boxes[][4] = {{-200, 10, -2, 30}, {w, 10, w + 300, 30}, {10, -90, 30, -2},
                          {10, h, 30, h + 500}};
  for (const auto& b : boxes) {
    f.polygon({{b[0], b[1], 0, 0}, {b[2], b[1], 0, 0}, {b[2], b[3], 0, 0}, {b[0], b[3], 0, 0}});
    draw_flat_face(b[0], b[0], b[2], b[2], b[3], b[1], 256 * 20, 256 * 40, 0, 65536 * 20,
                   f.texture.data(), 1, nullptr);
    draw_wall_face(b[1], b[1], b[3], b[3], b[0], b[2], 20, 40, 0, 65536 * 20, 100, 50,
                   f.texture.data(), 1, 0, 0, 0, nullptr, 0);
  }
  EXPECT_EQ(f.drawn(), 0);
  f.polygon({{-100000, -100000, 0, 0}, {100000, -100000, 0, 0}, {100000, 100000, 0, 0},
             {-100000, 100000, 0, 0}});
  draw_flat_face(-300000, -90000, 300000, 90000, 100000, -100000, 256 * 5, 256 * 900,
                 65536 * 30, 0, f.texture.data(), 1, nullptr);
  draw_wall_face(-100000, -90000, 100000, 90000, -300000, 300000, 5, 900, 0, 65536 * 31,
                 50000, 200, f.texture.data(), 1, 0, 0, 1, nullptr, 0);
  EXPECT_EQ(f.drawn(), w * h);
  EXPECT_TRUE(f.guards_intact());
  // The largest projected values the renderer hands over: no overflow.
  const int32_t big = trunc_i32(1e300), small = trunc_i32(-1e300);
  f.polygon({{small, small, 0, 0}, {big, small, 0, 0}, {big, big, 0, 0}, {small, 7, 0, 0}});
  draw_flat_face(small, big, big, small, big, small, 256 * 5, 256 * 900, 0, 65536 * 30,
                 f.texture.data(), 1, nullptr);
  draw_wall_face(small, big, big, small, small, big, 5, 900, 0, 65536 * 31, big, 1,
                 f.texture.data(), 1, 0, 0, 1, nullptr, 1);
  EXPECT_TRUE(f.guards_intact());
}

TEST(Rasterisers, HorizontalEdgesAddNothingAndOneRowSpansAreExact) {
  raster_frame f;
  // A triangle whose top edge is horizontal: rows 10..20 only.
  f.polygon({{10, 10, 0, 0}, {30, 10, 0, 0}, {10, 20, 0, 0}});
  for (int x = 0; x < 64; ++x) {
    EXPECT_EQ(f.at(x, 9), 0);
    EXPECT_EQ(f.at(x, 21), 0);
  }
  EXPECT_EQ(f.at(30, 10), f.texture[0]);
  EXPECT_EQ(f.at(31, 10), 0);
  // A flat polygon on one row draws exactly its pixels.
  f.clear();
  f.polygon({{5, 7, 0, 0}, {12, 7, 0, 0}, {8, 7, 0, 0}});
  EXPECT_EQ(f.drawn(), 0);  // every edge horizontal: nothing crosses the row
  f.polygon({{5, 7, 0, 0}, {12, 7, 0, 0}, {12, 8, 0, 0}, {5, 8, 0, 0}});
  EXPECT_EQ(f.drawn(), 16);
  for (int x = 5; x <= 12; ++x) EXPECT_NE(f.at(x, 7), 0);
}

TEST(Rasterisers, TheTextureFollowsThePolygonVertices) {
  raster_frame f;
  // Columns and rows in 8.8: one texel per pixel from texel (3, 5).
  f.polygon({{0, 0, 5 * 256, 3 * 256},
             {40, 0, 45 * 256, 3 * 256},
             {40, 40, 45 * 256, 43 * 256},
             {0, 40, 5 * 256, 43 * 256}});
  for (int y = 0; y < 40; y += 7)
    for (int x = 0; x < 40; x += 5) ASSERT_EQ(f.at(x, y), f.texture[size_t((3 + y) * 256 + 5 + x)]);
}

TEST(Rasterisers, AWallGivenRightToLeftIsTheSameWall) {
  raster_frame f;
  const uint8_t* t = f.texture.data();
  for (uint8_t persp : {uint8_t(0), uint8_t(1)}) {
    f.clear();
    draw_wall_face(5, 12, 40, 30, 3, 50, 20, 45, 0, 65536 * 30, 180, 80, t, persp, 0, 0, 0,
                   nullptr, 0);
    const std::vector<uint8_t> forward = f.snapshot();
    f.clear();
    draw_wall_face(12, 5, 30, 40, 50, 3, 45, 20, 65536 * 30, 0, 80, 180, t, persp, 0, 0, 0,
                   nullptr, 0);
    EXPECT_EQ(f.snapshot(), forward) << int(persp);
    EXPECT_GT(f.drawn(), 500);
  }
}

TEST(Rasterisers, WallPixelRules) {
  raster_frame f;
  std::vector<uint8_t> tex(65536, 0);  // a wall of colour 0 only
  // With a blend number and no colour 0 in the bitmap, every pixel blends.
  std::fill(f.render_target_ptr(), f.render_target_ptr() + 64 * 48, colour(3, 10));
  draw_wall_face(0, 0, 47, 47, 0, 63, 30, 30, 0, 65536 * 31, 100, 100, tex.data(), 0, 0, 1, 0,
                 nullptr, 0);
  EXPECT_EQ(f.at(10, 10), f.world_tables.blend[0 * 256 + colour(3, 10)]);
  EXPECT_EQ(f.at(63, 47), f.world_tables.blend[0 * 256 + colour(3, 10)]);
  // With colour 0 in the bitmap, colour 0 is skipped.
  std::fill(f.render_target_ptr(), f.render_target_ptr() + 64 * 48, colour(3, 10));
  draw_wall_face(0, 0, 47, 47, 0, 63, 30, 30, 0, 65536 * 31, 100, 100, tex.data(), 0, 1, 1, 0,
                 nullptr, 0);
  EXPECT_EQ(f.at(10, 10), colour(3, 10));
  // The light row applies only when cells are shaded and it is not full light.
  std::fill(tex.begin(), tex.end(), colour(2, 15));
  const uint8_t* dim = f.world_tables.light.data() + 5 * 256;  // a 0, b 5
  for (uint8_t shade : {uint8_t(0), uint8_t(1)}) {
    view.shade_cells = shade;
    draw_wall_face(0, 0, 47, 47, 0, 63, 30, 30, 0, 65536 * 31, 100, 100, tex.data(), 0, 0, 0, 0,
                   dim, 0);
    EXPECT_EQ(f.at(20, 20), shade ? colour(2, 5) : colour(2, 15));
    draw_wall_face(0, 0, 47, 47, 0, 63, 30, 30, 0, 65536 * 31, 100, 100, tex.data(), 0, 0, 0, 0,
                   transp.full_light_row, 0);
    EXPECT_EQ(f.at(20, 20), colour(2, 15));
  }
}

TEST(Rasterisers, StretchedWallsShowTheWholeBitmapHeight) {
  raster_frame f;
  // Texel row r has colour 1 + r: the first and last drawn rows show the
  // bitmap's first and last rows whatever the wall's scale.
  std::vector<uint8_t> tex(65536);
  for (int r = 0; r < 256; ++r)
    for (int c = 0; c < 256; ++c) tex[size_t(r * 256 + c)] = uint8_t(r == 0 ? 1 : r);
  draw_wall_face(10, 10, 30, 30, 5, 20, 40, 40, 0, 65536 * 10, 600, 600, tex.data(), 0, 0, 0, 0,
                 nullptr, 1);
  EXPECT_EQ(f.at(8, 10), 1);
  EXPECT_GE(f.at(8, 31), 240);
  EXPECT_EQ(f.at(8, 32), 0);
  // Bottom-aligned: the bitmap's last rows meet the bottom edge.
  f.clear();
  draw_wall_face(10, 10, 30, 30, 5, 20, 40, 40, 0, 65536 * 10, 600, 600, tex.data(), 0, 0, 0, 1,
                 nullptr, 0);
  EXPECT_GE(f.at(8, 31), 250);
  EXPECT_LT(f.at(8, 10), 250);
}

TEST(Rasterisers, LevelFacesSpanTheFloorTextureAcross) {
  raster_frame f;
  std::vector<uint8_t> tex(65536);
  for (int r = 0; r < 256; ++r)
    for (int c = 0; c < 256; ++c) tex[size_t(r * 256 + c)] = uint8_t(1 + c);
  for (uint8_t persp : {uint8_t(0), uint8_t(1)}) {
    f.clear();
    // Near edge (end a) wide at row 40, far edge narrow at row 10.
    draw_flat_face(0, 20, 60, 40, 40, 10, 20 * 256, 60 * 256, 30 * 65536, 0, tex.data(), persp,
                   nullptr);
    EXPECT_EQ(f.at(0, 40), 1);        // column 0 of the texture at the left
    EXPECT_GE(f.at(59, 40), 29);      // up to floor_size at the right
    EXPECT_EQ(f.at(19, 10), 0);
    EXPECT_EQ(f.at(20, 10), 1);
    EXPECT_EQ(f.at(30, 9), 0);
    EXPECT_EQ(f.at(30, 41), 0);
  }
}

TEST(Rasterisers, SpritesMirrorClipAndStopAtTheNearLimit) {
  raster_frame f;
  scene& s = f.world_tables;
  const int16_t bm = s.sprite_bitmap_disc(16, 16, 5);
  s.sprite_pixels.back().assign(256, colour(5, 3));
  for (int y = 0; y < 16; ++y) s.sprite_pixels.back()[size_t(y * 16 + 15)] = colour(7, 15);
  const int16_t o = s.add_object(bm, 16, 16, 0, 0, 0);
  // Camera at depth 20 from the object: a 16-wide sprite fills
  // trunc(16 * focal / 20) columns.
  auto draw_at = [&](double depth, uint8_t mirror) {
    f.clear();
    level.objects[o].mirror_x = mirror;
    draw_object(o, 0, 0, depth, -1500, 1500, 100, -100, nullptr);
  };
  draw_at(20, 0);
  const int sw = 16 * view.focal_x / 20;
  const int left = view.view_center_x - sw / 2;
  EXPECT_EQ(f.at(left, view.view_center_y - 2), colour(5, 3));
  EXPECT_EQ(f.at(left + sw - 1, view.view_center_y - 2), colour(7, 15));
  EXPECT_EQ(f.at(left + sw, view.view_center_y - 2), 0);
  draw_at(20, 1);
  EXPECT_EQ(f.at(left, view.view_center_y - 2), colour(7, 15));
  draw_at(4.999, 0);
  EXPECT_EQ(f.drawn(), 0);
  draw_at(5.0, 0);
  EXPECT_GT(f.drawn(), 0);
  EXPECT_TRUE(f.guards_intact());
  // Window: only columns 10..20 and the rows above height 0 at its depth.
  f.clear();
  level.objects[o].mirror_x = 0;
  level.objects[o].y = -8;
  draw_object(o, 0, 0, 20, 10, 20, 100, 0, nullptr);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      if (f.at(x, y)) {
        ASSERT_GE(x, 10);
        ASSERT_LE(x, 20);
        ASSERT_LE(y, view.view_center_y);
      }
  EXPECT_GT(f.drawn(), 0);
}

TEST(Rasterisers, BlendedSpritesGoThroughTheirTable) {
  raster_frame f;
  scene& s = f.world_tables;
  const int16_t bm = s.sprite_bitmap_disc(8, 8, 4);
  const int16_t o = s.add_object(bm, 8, 8, 0, -4, 0, 1);
  std::fill(f.render_target_ptr(), f.render_target_ptr() + 64 * 48, colour(9, 2));
  draw_object(o, 0, 0, 20, -1500, 1500, 100, -100, nullptr);
  const uint8_t centre = f.at(view.view_center_x, view.view_center_y);
  EXPECT_EQ(centre, s.blend[size_t(colour(4, 8) * 256 + colour(9, 2))]);
  EXPECT_EQ(f.at(0, 0), colour(9, 2));
}

TEST(Rasterisers, EditorLinesAreClipped) {
  raster_frame f;
  draw_vline(-1, 9);
  draw_vline(64, 9);
  draw_hline(-1, 0, 63, 9);
  draw_hline(48, 0, 63, 9);
  EXPECT_EQ(f.drawn(), 0);
  draw_vline(3, 9);
  draw_hline(5, -100, 100, 9);
  EXPECT_EQ(f.drawn(), 48 + 64 - 1);
  EXPECT_TRUE(f.guards_intact());
}

}  // namespace

namespace {

TEST(Rasterisers, TextureReadsStayInsideTheAtlas) {
  raster_frame f;
  scene& s = f.world_tables;
  // A bitmap at the atlas's last bytes, drawn with rows and columns far
  // outside it, by every drawer.
  const uint8_t* last = level.tile_buffer + level.tile_buffer_size - 40;
  std::fill(s.atlas.end() - 40, s.atlas.end(), colour(5, 15));
  std::fill(s.atlas.begin(), s.atlas.begin() + 40, colour(6, 15));
  std::vector<uint8_t> rec(QUAD_BUFFER_SIZE);
  quad_set_count(rec.data(), 4);
  quad_set_vertex(rec.data(), 0, {0, 0, 0, 0});
  quad_set_vertex(rec.data(), 1, {60, 0, 255 * 256, 0});
  quad_set_vertex(rec.data(), 2, {60, 40, 255 * 256, 255 * 256});
  quad_set_vertex(rec.data(), 3, {0, 40, 0, 255 * 256});
  fill_polygon_textured(rec.data(), last, nullptr);
  EXPECT_TRUE(f.guards_intact());
  EXPECT_EQ(f.at(30, 20), colour(5, 15));  // every read held to the bitmap's last bytes
  for (uint8_t persp : {uint8_t(0), uint8_t(1)}) {
    draw_flat_face(0, 10, 63, 50, 47, 0, 256 * 5, 256 * 90, 65536 * 300, -65536 * 300, last,
                   persp, nullptr);
    draw_flat_face(0, 10, 63, 50, 47, 0, 256 * 5, 256 * 90, -65536 * 300, 65536 * 300,
                   level.tile_buffer, persp, nullptr);
    draw_wall_face(0, 0, 47, 47, 0, 63, 5, 90, -65536 * 500, 65536 * 900, 900, 10, last, persp,
                   0, 0, 0, nullptr, 0);
    draw_wall_face(0, 0, 47, 47, 0, 63, 5, 90, -65536 * 500, 65536 * 900, 900, 10,
                   level.tile_buffer, persp, 0, 0, 1, nullptr, 0);
  }
  EXPECT_TRUE(f.guards_intact());
}

}  // namespace

namespace {

// A 4 x 3 view for the smoothing pass, with a blend of three parts
// neighbour to one part pixel, so that the order of the two is seen.
struct smoothing_frame : raster_frame {
  std::vector<uint8_t> blend_table = std::vector<uint8_t>(65536);
  smoothing_frame() : raster_frame(4, 3) {
    for (int n = 0; n < 256; ++n)
      for (int p = 0; p < 256; ++p) blend_table[size_t(n * 256 + p)] = uint8_t((3 * n + p) / 4);
    transp.transp_tables[1] = blend_table.data();
    const uint8_t start[12] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    std::copy(start, start + 12, render_target_ptr());
  }
};

TEST(Smoothing, BlendsEachPixelWithItsRightThenItsLowerNeighbour) {
  const struct {
    int32_t left, top, right, bottom, passes;
    std::vector<uint8_t> frame;
  } cases[] = {
      // (10, 20 right) -> 17, (17, 50 below) -> 41; the right column and the
      // bottom row of the view have no neighbour there and stay.
      {0, 0, 3, 2, 1, {41, 51, 61, 40, 81, 91, 101, 80, 90, 100, 110, 120}},
      {-50, -50, 900, 900, 1, {41, 51, 61, 40, 81, 91, 101, 80, 90, 100, 110, 120}},
      // Neighbours outside the rectangle are read, not written.
      {1, 0, 1, 1, 1, {10, 51, 30, 40, 50, 91, 70, 80, 90, 100, 110, 120}},
      // The second pass starts from the first one's pixel: 41 -> 25 -> 43.
      {0, 0, 0, 0, 2, {43, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}},
      // Nothing: no pass, an empty rectangle, rectangles off the view.
      {0, 0, 3, 2, 0, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}},
      {2, 1, 1, 1, 1, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}},
      {-9, 0, -1, 2, 3, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}},
      {0, 2, 3, 40, 3, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}},
  };
  for (const auto& c : cases) {
    smoothing_frame f;
    smooth_rect(c.left, c.top, c.right, c.bottom, c.passes);
    EXPECT_EQ(f.snapshot(), c.frame) << c.left << "," << c.top << " " << c.right << ","
                                     << c.bottom << " x" << c.passes;
    EXPECT_TRUE(f.guards_intact());
  }
}

TEST(Smoothing, DoesNothingWithoutItsBlendTable) {
  smoothing_frame f;
  transp.transp_tables[1] = nullptr;
  smooth_rect(0, 0, 3, 2, 1);
  EXPECT_EQ(f.at(0, 0), 10);
  EXPECT_EQ(f.at(2, 1), 70);
}

}  // namespace
