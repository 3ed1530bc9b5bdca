/*
 * Draws small worlds through the real renderer and checks the finished pixels. A scene holds the
 * cells, objects and frame, the tests set switches in the shared view and level globals, and
 * render_world or a sprite call then draws into that frame. A table of worlds is held to fixed
 * frame hashes; other tests compare two frames that must be equal, or look for a hue that one face
 * or overlay alone carries. Where a test has a scene, core_env is declared before it and so is
 * destroyed after it, and changes to view come after the scene is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cinttypes>
#include <functional>
#include <set>

#include "engine/internal/raster.h"
#include "engine/internal/render_state.h"
#include "engine/render.h"
#include "engine/view.h"
#include "tests/engine/scene_fixture.h"
#include "tests/support/core_env.h"

namespace {

// set_view_size takes the largest row index first, then the largest column index, not sizes. The
// centre is half the size rounded down: (319 + 1) / 2 = 160, and a view of one pixel gives 1 / 2 =
// 0.
TEST(ViewSize, SetsFocalLengthsAndCentre) {
  core_env env;
  const struct {
    int max_y, max_x, focal_x, focal_y, cx, cy;
  } cases[] = {{199, 319, 198, 164, 160, 100},
               {479, 639, 398, 396, 320, 240},
               {767, 1023, 638, 635, 512, 384},
               {0, 0, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    set_view_size(c.max_y, c.max_x);
    EXPECT_EQ(view.view_max_x, c.max_x);
    EXPECT_EQ(view.view_max_y, c.max_y);
    EXPECT_EQ(view.focal_x, c.focal_x) << c.max_x;
    EXPECT_EQ(view.focal_y, c.focal_y) << c.max_y;
    EXPECT_EQ(view.view_center_x, c.cx);
    EXPECT_EQ(view.view_center_y, c.cy);
  }
  set_view_size(199, 319);
}

// The table is indexed by depth in rows and depends on the size of the view, so these sixteen
// values hold for the scene's default of 320 x 200. From one depth to the next the length grows by
// one or stays the same.
TEST(ViewSize, RowLengthsFollowTheView) {
  core_env env;
  scene s(4, 4);
  const uint8_t expect[16] = {2, 3, 4, 5, 5, 6, 7, 8, 9, 9, 10, 11, 12, 13, 13, 14};
  for (int d = 0; d < 16; ++d) EXPECT_EQ(renderer.row_length_table[d], expect[d]) << d;
  EXPECT_EQ(view.fog_rows, 8);
  EXPECT_EQ(view.shade_cells, 0);
}

// ---------------------------------------------------------------- test tables

struct camera {
  // x runs along the columns, y is height and z runs along the rows. The view looks toward smaller
  // z, and cells are 12 units wide and deep: row 17 covers z 204 to 216, with its near edge at
  // 216.
  double x, y, z;
};

// A floor of level cells under the whole world, each with its own light.
void floor_world(scene& s, int16_t floor_tile) {
  // Tops lie at height 0 and undersides at -20. This writes every cell of the world, so a builder
  // has to call it before it places its own cells, or they are overwritten.
  for (int r = 0; r < settings.world_rows; ++r)
    for (int c = 0; c < settings.world_columns; ++c) s.block(r, c, floor_tile, 0, -20);
}

// build runs on a finished scene, may change view and level as well as cells, and returns where to
// look from. The hash covers the resulting frame, so a change to any bitmap, cell or camera in
// build needs a new hash.
struct golden {
  const char* name;
  std::function<camera(scene&)> build;
  uint64_t hash;
};

const golden goldens[] = {
    {"level_floor",
     [](scene& s) {
       // The tile takes its top, its underside and then four sides; -1 leaves a face without a
       // bitmap. Here the floor has tops alone.
       floor_world(s, s.tile(s.floor_bitmap(2, 3, 0), -1, -1, -1, -1, -1));
       return camera{60, 40, 300};
     },
     0xa0de42aea7859f0cull},
    {"slopes",
     [](scene& s) {
       const int16_t t = s.tile(s.floor_bitmap(4, 8, 0), s.floor_bitmap(9, 14, 0), s.wall_bitmap(9),
                                s.wall_bitmap(9), s.wall_bitmap(6), s.wall_bitmap(7));
       floor_world(s, s.tile(s.floor_bitmap(2, 3, 0), -1, -1, -1, -1, -1));
       for (int r = 6; r < 20; ++r) {
         // Rising toward the far end (level across), and a ramp across x.
         const int16_t near = int16_t((20 - r) * 4), far = int16_t((21 - r) * 4);
         // Row 19 goes from 4 to 8 and row 18 from 8 to 12: the far height of one cell is the near
         // height of the next, so the ramp climbs without steps.
         s.cell(r, 2) = {t, 0, 0, {near, far, near, far}, {-20, -20, -20, -20}, 0, 15};
         // Columns 6 and 7 slope opposite ways across x and agree in height along the edge they
         // share.
         s.cell(r, 6) = {t, 0, 0, {0, 0, 24, 24}, {-20, -20, -20, -20}, 0, 15};
         s.cell(r, 7) = {t, 0, 0, {24, 24, 0, 0}, {-20, -20, -20, -20}, 0, 15};
       }
       // A floating slab seen from below.
       s.cell(14, 4) = {t, 0, 0, {70, 70, 70, 70}, {60, 66, 60, 66}, 0, 15};
       return camera{54, 40, 264};
     },
     0xa4445959ba66d51dull},
    {"walls",
     [](scene& s) {
       floor_world(s, s.tile(s.floor_bitmap(2, 3, 0), -1, -1, -1, -1, -1));
       const int16_t top = s.floor_bitmap(4, 0, 9);
       const int16_t plain = s.tile(top, -1, s.wall_bitmap(1), s.wall_bitmap(1), s.wall_bitmap(5),
                                    s.wall_bitmap(6));
       const int16_t holes = s.tile(top, -1, s.wall_bitmap(7, true), s.wall_bitmap(7, true),
                                    s.wall_bitmap(7, true), s.wall_bitmap(7, true));
       // The third argument is a blend number. Blended pixels are looked up from the wall's colour
       // and the one already in the frame, so this part of the hash also depends on what was drawn
       // earlier.
       const int16_t glass = s.tile(top, -1, s.wall_bitmap(3, false, 1), s.wall_bitmap(3, false, 1),
                                    s.wall_bitmap(3, false, 1), s.wall_bitmap(3, false, 1));
       const int16_t low = s.tile(top, -1, s.wall_bitmap(10, false, 0, true),
                                  s.wall_bitmap(10, false, 0, true), s.wall_bitmap(10, false, 0, true),
                                  s.wall_bitmap(10, false, 0, true));
       const int16_t stretched = s.tile(top, -1, s.wall_bitmap(11), s.wall_bitmap(11),
                                        s.wall_bitmap(11), s.wall_bitmap(11), 1);
       s.block(12, 1, plain, 40, 0);
       s.block(12, 6, holes, 30, 0);
       s.block(15, 2, glass, 24, 0);
       s.block(15, 5, low, 16, 0);
       // The same stretched tile stands side by side at heights 50 and 20, so one bitmap is drawn
       // at two vertical scales.
       s.block(9, 3, stretched, 50, 0);
       s.block(9, 4, stretched, 20, 0);
       return camera{50, 46, 250};
     },
     0xa613d62788160351ull},
    {"neighbours",
     [](scene& s) {
       floor_world(s, s.tile(s.floor_bitmap(2, 3, 0), -1, -1, -1, -1, -1));
       const int16_t t = s.tile(s.floor_bitmap(4, 8, 9), -1, s.wall_bitmap(1), s.wall_bitmap(5),
                                s.wall_bitmap(6), s.wall_bitmap(12));
       // All cells of the plateau are 24 high except (12, 3) at 36, whose sides stick out 12 above
       // its neighbours. Elsewhere inside the plateau, sides between neighbours are fully covered.
       for (int r = 10; r < 14; ++r)
         for (int c = 1; c < 7; ++c) s.block(r, c, t, int16_t(c == 3 && r == 12 ? 36 : 24), 0);
       return camera{46, 60, 220};
     },
     0x323b83a9fb6c2c10ull},
    {"near_clip",
     [](scene& s) {
       floor_world(s, s.tile(s.floor_bitmap(2, 3, 0), -1, -1, -1, -1, -1));
       const int16_t t = s.tile(s.floor_bitmap(4, 8, 9), -1, s.wall_bitmap(1), s.wall_bitmap(5),
                                s.wall_bitmap(6), s.wall_bitmap(12));
       s.block(17, 3, t, 20, 0);  // near edge at z 216, camera at 219: depth 3
       // The near edge of this row is at 17 * 12 = 204, depth 15, so this block is drawn uncut
       // next to the one that is cut.
       s.block(16, 4, t, 30, 0);
       return camera{42, 22, 219};
     },
     0x8e333aae37a56810ull},
    {"world_edges",
     [](scene& s) {
       floor_world(s, s.tile(s.floor_bitmap(2, 3, 0), -1, s.wall_bitmap(1), s.wall_bitmap(1),
                             s.wall_bitmap(5), s.wall_bitmap(6)));
       // The eye is half a unit inside the world's edge at x = 0, and from z 100 no more than rows
       // 0 to 8 lie ahead. The view therefore reaches past the world both sideways and in depth.
       return camera{0.5, 16, 100};
     },
     0x398da514171db002ull},
    {"objects",
     [](scene& s) {
       floor_world(s, s.tile(s.floor_bitmap(2, 3, 0), -1, -1, -1, -1, -1));
       const int16_t t = s.tile(s.floor_bitmap(4, 8, 9), s.floor_bitmap(12, 14, 0), s.wall_bitmap(1),
                                s.wall_bitmap(5), s.wall_bitmap(6), s.wall_bitmap(12));
       s.block(13, 5, t, 30, 18);  // a floating block with a ball under it
       const int16_t ball = s.sprite_bitmap_disc(24, 24, 4);
       const int16_t wide = s.sprite_bitmap_disc(64, 16, 6);
       // Cell (13, 5) covers x 60 to 72 and z 156 to 168, so this ball and the next share it. This
       // one, 8 high from 0, fits below the underside at 18; the other stands on the top at 30.
       // The block's faces have to be drawn in the right order with both.
       s.add_object(ball, 8, 8, 66, 0, 162);    // under the floating block
       s.add_object(ball, 8, 8, 62, 30, 160);   // on top of it
       s.add_object(wide, 30, 8, 30, 0, 140);   // over three cells
       const int16_t m = s.add_object(ball, 10, 10, 20, 0, 175);
       level.objects[m].mirror_x = 1;
       level.objects[m].mirror_y = 1;
       s.add_object(ball, 12, 12, 40, 0, 185, 1);  // blended
       return camera{48, 26, 250};
     },
     0x30a64c305b66ade5ull},
    {"fog",
     [](scene& s) {
       floor_world(s, s.tile(s.floor_bitmap(2, 3, 0), -1, s.wall_bitmap(1), s.wall_bitmap(1),
                             s.wall_bitmap(5), s.wall_bitmap(6)));
       s.cell(14, 3).light_b = 8;
       s.cell(14, 4).light_a = 3;
       s.block(10, 5, s.tile(s.floor_bitmap(4, 8, 9), -1, s.wall_bitmap(1), s.wall_bitmap(5),
                             s.wall_bitmap(6), s.wall_bitmap(12)),
               20, 0);
       const int16_t o = s.add_object(s.sprite_bitmap_disc(24, 24, 4), 8, 8, 30, 0, 80);
       level.objects[o].light_b = 15;
       // A new scene has cell shading off, and the drawers then ignore the light row, so the
       // lights set above would not show without these switches.
       view.shade_cells = 1;
       view.shade_sprites = 1;
       view.fog_rows = 6;
       view.fog_step = 1.5;
       return camera{48, 30, 220};
     },
     0x1b033f7017e4ec55ull},
};

// Each world gets a new core_env and scene, so the fog and shading one builder sets do not reach
// the next. The frame is saved before the check, which leaves a picture to look at when a hash
// differs, and the message prints the new hash. The centre row must be back at 100 after the call.
TEST(RenderWorld, GoldenFrames) {
  for (const golden& g : goldens) {
    core_env env;
    scene s(9, 24);
    const camera cam = g.build(s);
    render_world(cam.x, cam.y, cam.z, 0);
    s.save(g.name);
    EXPECT_EQ(s.hash(), g.hash) << g.name << " hash 0x" << std::hex << s.hash();
    EXPECT_EQ(view.view_center_y, 100);
  }
}

}  // namespace

namespace {

// Clears the frame first, so nothing from an earlier call can enter a comparison, and returns a
// copy that later renders leave unchanged. The last argument, 0, draws without the editor overlay.
std::vector<uint8_t> render(scene& s, camera c) {
  std::fill(s.frame.begin(), s.frame.end(), 0);
  render_world(c.x, c.y, c.z, 0);
  return s.frame;
}

TEST(RenderWorld, CoveredSideFacesAreNotDrawn) {
  core_env env;
  scene s(9, 24);
  floor_world(s, s.tile(s.floor_bitmap(2, 3, 0), -1, -1, -1, -1, -1));
  const int16_t top = s.floor_bitmap(4, 8, 9);
  const int16_t down = s.floor_bitmap(12, 12, 12);
  const int16_t all_sides =
      s.tile(top, down, s.wall_bitmap(1), s.wall_bitmap(5), s.wall_bitmap(6), s.wall_bitmap(12));
  const int16_t none = s.tile(top, down, -1, -1, -1, -1);
  for (int r = 10; r < 14; ++r)
    for (int c = 1; c < 7; ++c) s.block(r, c, all_sides, 24, 0);
  const std::vector<uint8_t> culled = render(s, {46, 60, 230});
  // The same plateau with side bitmaps only where no neighbour covers them.
  for (int r = 10; r < 14; ++r)
    for (int c = 1; c < 7; ++c) {
      // Rows 11 and 12, columns 2 to 5, lose their sides: 8 cells whose four neighbours are all as
      // high as they are. Equal frames show that those sides added no pixel to the first one.
      const bool boundary = r == 10 || r == 13 || c == 1 || c == 6;
      if (!boundary) s.cell(r, c).tile = none;
    }
  EXPECT_EQ(render(s, {46, 60, 230}), culled);
}

TEST(RenderWorld, TheHorizonShiftMovesTheCentreForTheFrameOnly) {
  core_env env;
  scene s(9, 24);
  floor_world(s, s.tile(s.floor_bitmap(2, 3, 0), -1, -1, -1, -1, -1));
  s.add_object(s.sprite_bitmap_disc(16, 16, 4), 8, 8, 50, 0, 180);
  // A shift of -50 moves the centre from row 100 to row 1. Setting the centre to 1 by hand must
  // give the same frame, and the last render, with neither, must differ, or the shift would have
  // had no effect.
  view.horizon_shift = -50;
  const std::vector<uint8_t> shifted = render(s, {48, 30, 250});
  EXPECT_EQ(view.view_center_y, 100);
  view.horizon_shift = 0;
  view.view_center_y = 1;
  const std::vector<uint8_t> moved = render(s, {48, 30, 250});
  view.view_center_y = 100;
  EXPECT_EQ(shifted, moved);
  EXPECT_NE(render(s, {48, 30, 250}), moved);
}

TEST(RenderWorld, AnObjectOverSeveralCellsIsDrawnOncePerCellAndWhole) {
  core_env env;
  scene s(9, 24);
  const int16_t o = s.add_object(s.sprite_bitmap_disc(64, 16, 6), 30, 8, 30, 0, 140);
  int cells = 0;
  for (int c = 0; c < 9; ++c)
    for (int i = 0; i < s.lists[size_t(11 * 9 + c)].count; ++i) cells += s.lists[size_t(11 * 9 + c)].objects[i] == o;
  // z 140 lies in row 11, which covers 132 to 144, and the object is in the lists of four cells
  // there. Each of them draws its share of the sprite, so a gap between two shares would show
  // against the single call below, whose window is wide enough to cut nothing.
  EXPECT_EQ(cells, 4);
  const std::vector<uint8_t> per_cell = render(s, {48, 26, 250});
  std::fill(s.frame.begin(), s.frame.end(), 0);
  draw_object(o, 48, 26, 250, -1500, 1500, 1000, -1000, nullptr);
  EXPECT_EQ(per_cell, s.frame);
  EXPECT_GT(std::count_if(per_cell.begin(), per_cell.end(), [](uint8_t p) { return p; }), 100);
}

TEST(RenderWorld, RowsNearerThanTheLimitAreSkipped) {
  core_env env;
  scene s(9, 24);
  const int16_t t = s.tile(s.floor_bitmap(2, 3, 0), -1, s.wall_bitmap(1), -1, -1, -1);
  // Only the camera's own row has blocks: with the camera on the row's far
  // boundary its far depth is 0 and nothing is drawn.
  for (int c = 0; c < 9; ++c) s.block(15, c, t, 10, -20);
  // The far edge of row 15 is at 15 * 12 = 180, so its depth is 0 and the rest of the row is
  // behind the camera.
  const std::vector<uint8_t> frame = render(s, {48, 1, 180});
  EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](uint8_t p) { return p == 0; }));
  // With the camera 5.0 beyond a row's far edge the row is drawn (cut).
  for (int c = 0; c < 9; ++c) s.block(14, c, t, 10, -20);
  // 173 - 14 * 12 = 5, exactly the near limit, which still counts as drawable. The near edge of
  // the row, at 180, is behind the camera.
  const std::vector<uint8_t> drawn = render(s, {48, 1, 173});
  EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](uint8_t p) { return p != 0; }));
}

TEST(RenderWorld, LargeViewsStayInsideTheirFrame) {
  core_env env;
  // The arguments are columns, rows, view width and view height; without the last two the view is
  // 320 x 200.
  scene s(9, 24, 1600, 1200);
  floor_world(s, s.tile(s.floor_bitmap(2, 3, 0), s.floor_bitmap(4, 5, 0), s.wall_bitmap(1),
                        s.wall_bitmap(5), s.wall_bitmap(6), s.wall_bitmap(12)));
  const int16_t t = s.tile(s.floor_bitmap(4, 8, 9), -1, s.wall_bitmap(1), s.wall_bitmap(5),
                           s.wall_bitmap(6), s.wall_bitmap(12));
  for (int r = 6; r < 20; ++r) {
    s.cell(r, 2) = {t, 0, 0, {0, 0, 30, 30}, {-20, -20, -20, -20}, 0, 15};
    s.block(r, 5, t, int16_t(r * 3), 0);
  }
  s.add_object(s.sprite_bitmap_disc(64, 64, 4), 8, 8, 50, 0, 200);
  const std::vector<uint8_t> frame = render(s, {48, 20, 230});
  // 1600 * 300 is a quarter of the frame's 1,920,000 pixels, a lower bound on what is covered and
  // not an exact count.
  EXPECT_GT(std::count_if(frame.begin(), frame.end(), [](uint8_t p) { return p; }), 1600 * 300);
  // Cameras far outside the world draw nothing and fail nothing.
  for (camera c : {camera{-5000, 0, 100}, camera{48, 1e7, 200}, camera{48, 0, -300}, camera{1e6, 0, 1e6}})
    render(s, c);
}

TEST(RenderWorld, RendersNothingWithoutAWorldOrBuffers) {
  core_env env;
  scene s(4, 4);
  // This block is in front of the camera, at depths 16 to 28, so the empty frame below comes from
  // the released buffers and not from an empty world.
  s.block(1, 1, s.tile(s.floor_bitmap(2, 3, 0), -1, -1, -1, -1, -1), 0, -20);
  deinit_3d_engine();
  EXPECT_EQ(renderer.quad_buffer, nullptr);
  render_world(24, 10, 40, 0);
  EXPECT_TRUE(std::all_of(s.frame.begin(), s.frame.end(), [](uint8_t p) { return p == 0; }));
}

}  // namespace

namespace {

// A colour byte has the hue in its high four bits and the shade in its low four: 191 is hue 11,
// shade 15. Shade 0 does not count, so a cleared pixel is not taken for hue 0.
bool shows_hue(const std::vector<uint8_t>& frame, int hue) {
  return std::any_of(frame.begin(), frame.end(), [&](uint8_t p) { return p / 16 == hue && p % 16; });
}

TEST(RenderWorld, ANearClippedCellHasNoNearFace) {
  core_env env;
  scene s(9, 24);
  floor_world(s, s.tile(s.floor_bitmap(2, 3, 0), -1, -1, -1, -1, -1));
  // Hue 11 only on the block's near face.
  s.block(17, 3, s.tile(s.floor_bitmap(4, 8, 9), -1, s.wall_bitmap(1), s.wall_bitmap(11),
                        s.wall_bitmap(6), s.wall_bitmap(12)),
          20, 0);
  EXPECT_TRUE(shows_hue(render(s, {42, 22, 223}), 11));   // near edge at depth 7
  EXPECT_FALSE(shows_hue(render(s, {42, 22, 219}), 11));  // at depth 3: cut at 5.0
  // Hue 4 is on the block's top alone. Without this check, a renderer that dropped the whole cell
  // would also pass the line above.
  EXPECT_TRUE(shows_hue(render(s, {42, 22, 219}), 4));    // the clipped top still shows
}

TEST(RenderWorld, TheEditorOverlayMarksTheCursorCell) {
  core_env env;
  scene s(9, 24);
  floor_world(s, s.tile(s.floor_bitmap(2, 3, 0), -1, -1, -1, -1, -1));
  // The floor has neither hue 13 nor hue 10, so finding one of them means the overlay drew it. The
  // last argument of render_world picks the colour: 1 uses the first, 2 the second.
  view.editor_cursor_colour = colour(13, 15);
  view.editor_other_colour = colour(10, 15);
  const camera cam{48, 30, 250};
  EXPECT_FALSE(shows_hue(render(s, cam), 13));
  std::fill(s.frame.begin(), s.frame.end(), 0);
  render_world(cam.x, cam.y, cam.z, 1);
  EXPECT_TRUE(shows_hue(s.frame, 13));
  // The cursor cell (4 rows ahead, camera column) has its vertical lines at
  // its far and near corners over the whole view height.
  const int far_x =
      view.view_center_x + int(trunc_i32((4 * 12 - 48) * view.focal_x / (250.0 - 16 * 12)));
  // The camera is in row 20, so the cell is in row 16 with its far edge at 192. Its column starts
  // at 4 * 12 = 48, the camera's own x, which makes far_x the centre column, 160. Six rows from 0
  // to 185 are sampled.
  for (int y = 0; y <= view.view_max_y; y += 37)
    EXPECT_EQ(s.frame[size_t(y * 320 + far_x)], colour(13, 15));
  std::fill(s.frame.begin(), s.frame.end(), 0);
  render_world(cam.x, cam.y, cam.z, 2);
  EXPECT_FALSE(shows_hue(s.frame, 13));
  EXPECT_TRUE(shows_hue(s.frame, 10));
}

}  // namespace

namespace {

TEST(ScreenSprites, AreDrawnWhereAndAsLargeAsAsked) {
  core_env env;
  scene s(4, 4);
  const int16_t bm = s.sprite_bitmap_disc(8, 8, 4);
  // With all 64 texels filled the sprite has no holes at its edges, so the box measured below is
  // its full extent.
  s.sprite_pixels.back().assign(64, colour(4, 15));
  s.sprite_table[7] = {1, bm, 30, 30, 0, {}};
  for (const auto& c : {std::array<double, 4>{50, 40, 20, 10}, std::array<double, 4>{0, 0, 160, 100},
                        std::array<double, 4>{120, 70, 12.5, 30.9}}) {
    std::fill(s.frame.begin(), s.frame.end(), 0);
    // Height is passed before width here: c[3], then c[2].
    draw_sprite_at(7, c[0], c[1], 0, 15, 0, c[3], c[2], 0, 0);
    // The box starts inside out, so the first pixel found sets all four sides. If nothing is
    // drawn, x0 stays 9999 and the checks fail.
    int x0 = 9999, y0 = 9999, x1 = -1, y1 = -1;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x)
        if (s.frame[size_t(y * 320 + x)]) {
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    // Positions and sizes are in hundredths of the focal length: x 50 gives 50 * 198 / 100 = 99.
    const double want_x = c[0] * view.focal_x / 100, want_y = c[1] * view.focal_y / 100;
    // Sizes lose their fraction before scaling: 12.5 counts as 12 and gives 23.76 columns, 30.9
    // counts as 30 and gives 49.2 rows.
    const double want_w = int(c[2]) * view.focal_x / 100.0,
                 want_h = int(c[3]) * view.focal_y / 100.0;
    EXPECT_NEAR(x0, want_x, 2) << c[0];
    EXPECT_NEAR(y0, want_y, 2) << c[1];
    EXPECT_NEAR(x1 - x0 + 1, std::min(want_w, 320 - want_x), 2) << c[2];
    EXPECT_NEAR(y1 - y0 + 1, std::min(want_h, 200 - want_y), 2) << c[3];
  }
  // Lights beyond the table's 16 rows are held to its last row.
  std::fill(s.frame.begin(), s.frame.end(), 0);
  // With sprite shading off the light row would not be applied, and the check would pass whatever
  // row the lights of 200 had picked.
  view.shade_sprites = 1;
  draw_sprite_at(7, 10, 10, 200, 200, 0, 10, 10, 0, 0);
  // The sprite starts near (19.8, 16.4) and is about 19.8 by 16.4 pixels, so (25, 30) is inside
  // it. The last row leaves shade 15 as it is.
  EXPECT_EQ(s.frame[size_t(30 * 320 + 25)], colour(4, 15));
}

}  // namespace
