#include <gtest/gtest.h>

#include <cmath>

#include "engine/heights.h"
#include "tests/engine/scene_fixture.h"
#include "tests/support/core_env.h"

namespace {

// Three columns by two rows of 12-unit cells. Row 0: a level block, an empty
// cell, a block whose up face rises across x and whose down face falls
// along z. Row 1: a block whose up face rises along z (toward the far edge)
// and whose down face falls across x; then a cell of tile 0 with heights.
struct height_world {
  core_env env;
  scene s{3, 2};
  height_world() {
    const int16_t t = s.tile(s.floor_bitmap(2, 3, 0), -1, -1, -1, -1, -1);
    s.block(0, 0, t, 30, 10);
    s.cell(0, 2) = {t, 0, 0, {10, 10, 15, 15}, {-4, 8, -4, 8}, 0, 15};
    s.cell(1, 0) = {t, 0, 0, {6, 30, 6, 30}, {0, 0, -12, -12}, 0, 15};
    s.cell(1, 1) = {0, 0, 0, {40, 40, 40, 40}, {20, 20, 20, 20}, 0, 15};
  }
};

TEST(CellHeights, FollowTheFaceAtThePoint) {
  height_world w;
  const struct {
    double x, z, up, down;
  } cases[] = {
      {0.0, 0.0, 30, 10},  // level: the corner height everywhere in the cell
      {11.9, 11.9, 30, 10},
      // Up: 10 + 5/12 (trunc(x) mod 12), not rounded. Down: 8 - trunc(z) mod 12.
      {24.0, 5.0, 10, 3},
      {30.7, 5.0, 12.5, 3},
      {35.99, 11.5, 10 + 55 / 12.0, -3},
      // Up: 30 - 2 (trunc(z) mod 12). Down: -(trunc(x) mod 12).
      {3.0, 12.0, 30, -3},
      {3.9, 21.9, 12, -3},
      {11.0, 23.0, 8, -11},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(cell_up_height(c.x, c.z), c.up) << c.x << "," << c.z;
    EXPECT_DOUBLE_EQ(cell_down_height(c.x, c.z), c.down) << c.x << "," << c.z;
  }
}

TEST(CellHeights, NoHeightOutsideTheWorldOrOnEmptyCells) {
  height_world w;
  const double points[][2] = {{12.0, 0.0},   {23.9, 11.9},  {12.0, 12.0}, {-0.5, 3.0},
                              {3.0, -0.01},  {36.0, 3.0},   {3.0, 24.0},  {1e300, 3.0},
                              {NAN, 3.0},    {3.0, -1e300}};
  for (const auto& p : points) {
    EXPECT_EQ(cell_up_height(p[0], p[1]), NO_HEIGHT) << p[0] << "," << p[1];
    EXPECT_EQ(cell_down_height(p[0], p[1]), NO_HEIGHT) << p[0] << "," << p[1];
  }
  settings.cell_size = 0;
  EXPECT_EQ(cell_up_height(3.0, 3.0), NO_HEIGHT);
  settings.cell_size = 12;
  level.world = nullptr;
  EXPECT_EQ(cell_down_height(3.0, 3.0), NO_HEIGHT);
}

}  // namespace
