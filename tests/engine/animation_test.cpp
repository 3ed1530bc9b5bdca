#include <gtest/gtest.h>

#include <vector>

#include "engine/animation.h"
#include "engine/engine_state.h"
#include "engine/world.h"
#include "platform/headless/headless.h"
#include "tests/support/core_env.h"

namespace {

// A 4 x 4 world whose tables live in the test instead of a loaded level.
struct anim_world : core_env {
  std::vector<tile_bitmap> bitmaps{BITMAP_TABLE_SIZE};
  std::vector<sprite_bitmap> sprite_bms{SPRITE_BITMAP_TABLE_SIZE};
  std::vector<animated_bitmap> anims{ANIMATED_BITMAP_TABLE_SIZE};
  std::vector<mov_cell> cells{MOV_CELL_TABLE_SIZE};
  std::vector<ani_object> ani{ANI_OBJECT_TABLE_SIZE};
  std::vector<map_object> objs{OBJECT_TABLE_SIZE};
  std::vector<world_cell> grid{16};
  std::vector<cell_object_list> lists{16};

  anim_world() {
    engine_reset_state();
    settings.world_columns = settings.world_rows = 4;
    level.bitmap_index = bitmaps.data();
    level.sprite_bitmaps = sprite_bms.data();
    level.animated_bitmap_index = anims.data();
    level.mov_cell_index = cells.data();
    level.Ani_Objects_Index = ani.data();
    level.objects = objs.data();
    level.world = grid.data();
    level.tiles_obj = lists.data();
    for (int i = 0; i < 10; ++i) bitmaps[i].atlas_offset = 1000 * i;
  }
  ~anim_world() { engine_reset_state(); }

  // Tile-bitmap animation over bitmaps 1..frames shown in entry 0.
  animated_bitmap& add_animation(int frames, int16_t delay, int16_t repeats, bool ping_pong) {
    animated_bitmap& a = anims[level.animated_bitmap_count++];
    a = {};
    a.active = 1;
    a.repeats = repeats;
    a.display = 0;
    a.frame_count = static_cast<uint8_t>(frames);
    for (int i = 0; i < frames; ++i) {
      a.frames[i] = static_cast<int16_t>(i + 1);
      a.delays[i] = delay;
    }
    a.timer = delay;
    a.ping_pong = ping_pong;
    return a;
  }
  int shown() const { return bitmaps[0].atlas_offset / 1000 - 1; }
};

// The frames shown after each of the next `steps` frame steps, running the
// animation in 1.0 steps of time.
std::vector<int> play(anim_world& w, int steps) {
  std::vector<int> seen;
  const animated_bitmap& a = w.anims[0];
  for (int calls = 0; calls < 100 && static_cast<int>(seen.size()) < steps; ++calls) {
    double before = a.timer;
    update_animated_bitmaps(1.0);
    if (a.timer > before) seen.push_back(w.shown());
  }
  return seen;
}

TEST(AnimatedBitmaps, LoopsOnceOrForever) {
  {
    anim_world w;
    w.add_animation(3, 1, 1, false);
    EXPECT_EQ(play(w, 6), (std::vector<int>{1, 2, 2, 2, 2, 2}));
  }
  anim_world forever;
  forever.add_animation(3, 1, -1, false);
  EXPECT_EQ(play(forever, 7), (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
}

TEST(AnimatedBitmaps, PingPongTurnsAtBothEnds) {
  {
    anim_world w;
    w.add_animation(4, 1, -1, true);
    EXPECT_EQ(play(w, 9), (std::vector<int>{1, 2, 3, 2, 1, 0, 1, 2, 3}));
  }
  {
    // When the repeats run out at the turn at frame 0, frame 0 shows twice.
    anim_world last;
    last.add_animation(3, 1, 1, true);
    EXPECT_EQ(play(last, 7), (std::vector<int>{1, 2, 1, 0, 0, 1, 2}));
  }
  // A single frame has nowhere to turn to.
  anim_world one;
  one.add_animation(1, 1, -1, true);
  EXPECT_EQ(play(one, 4), (std::vector<int>{0, 0, 0, 0}));
}

TEST(AnimatedBitmaps, OneStepPerCallAndTheOverrunLengthensTheNextFrame) {
  anim_world w;
  animated_bitmap& a = w.add_animation(3, 2, -1, false);
  update_animated_bitmaps(10.0);  // far past the delay: still one frame
  EXPECT_EQ(w.shown(), 1);
  EXPECT_DOUBLE_EQ(a.timer, 2 + 8.0);
  update_animated_bitmaps(9.5);
  EXPECT_EQ(w.shown(), 1);
}

TEST(MovingCells, RiseWaitAndReturnThroughTheirKeyframes) {
  anim_world w;
  mov_cell& m = w.cells[level.mov_cell_count++];
  m = {};
  m.row = 1;
  m.column = 2;
  m.tile = 7;
  m.up_altitude = 10;
  m.down_altitude = 4;
  m.frame_count = 2;
  m.altitudes[0] = 20;
  m.speeds[0] = 50;  // 5 units per call at dt 1
  m.delays[0] = 2;
  m.altitudes[1] = 10;
  m.speeds[1] = 100;
  m.delays[1] = 1;
  m.altitude = NOT_STARTED;
  m.wait = NOT_WAITING;
  world_cell& cell = w.grid[1 * 4 + 2];

  update_moving_cells(1.0);  // start: faces at their base altitudes
  EXPECT_EQ(cell.up[0], 10);
  EXPECT_EQ(cell.down[3], 4);
  update_moving_cells(1.0);
  EXPECT_EQ(cell.up[2], 15);
  EXPECT_EQ(cell.down[2], 9);  // the block moves as a whole
  EXPECT_EQ(cell.tile, 7);
  update_moving_cells(1.0);
  EXPECT_EQ(cell.up[1], 20);
  EXPECT_EQ(m.wait, 2);
  update_moving_cells(1.0);
  update_moving_cells(1.5);  // the wait ends, the next keyframe is the target
  EXPECT_EQ(m.current, 1);
  EXPECT_EQ(m.wait, NOT_WAITING);
  update_moving_cells(1.0);
  EXPECT_EQ(cell.up[0], 10);
  EXPECT_EQ(cell.down[0], 4);
  update_moving_cells(1.5);
  EXPECT_EQ(m.current, 0);  // after the last keyframe, the first again
}

TEST(MovingCells, UpFaceOnlyAndAWrongHeight) {
  anim_world w;
  mov_cell& m = w.cells[level.mov_cell_count++];
  m = {};
  m.up_altitude = 5;
  m.down_altitude = 8;  // below its down face: reported, and the update goes on
  m.frame_count = 2;
  m.altitudes[0] = 9;
  m.speeds[0] = 10;
  m.mode = 1;
  m.altitude = NOT_STARTED;
  m.wait = NOT_WAITING;
  update_moving_cells(1.0);
  w.grid[0].down[0] = 33;
  update_moving_cells(1.0);
  EXPECT_EQ(w.grid[0].up[0], 6);
  EXPECT_EQ(w.grid[0].down[0], 33);
  EXPECT_TRUE(plat::headless::boxes().empty());
  m.mode = 0;
  update_moving_cells(1.0);
  ASSERT_EQ(plat::headless::boxes().size(), 1u);
  EXPECT_EQ(plat::headless::boxes()[0].text, "Error: The height of a moving cell is wrong!");
  EXPECT_EQ(w.grid[0].down[0], 10);
}

TEST(AnimatedObjects, LandExactlyOnEachWaypoint) {
  anim_world w;
  level.object_count = 1;
  map_object& o = w.objs[1];
  o = {};
  o.width = 4;
  o.linked_column = NOT_LINKED;
  ani_object& a = w.ani[level.ani_object_count++];
  a = {};
  a.sprite = 1;
  a.waypoint_count = 2;
  const int16_t xs[2] = {6, 36}, zs[2] = {6, 30};
  for (int k = 0; k < 2; ++k) {
    a.x[k] = xs[k];
    a.z[k] = zs[k];
    a.delay[k] = 1;
    int n = 1 - k;
    a.travel[k] = 7.0;  // an awkward number of steps
    a.vx[k] = (xs[n] - xs[k]) / 7.0;
    a.vz[k] = (zs[n] - zs[k]) / 7.0;
  }
  a.time_left = a.travel[0];
  a.wait = NOT_WAITING;
  o.x = 6;
  o.z = 6;
  for (int i = 0; i < 7; ++i) update_animated_objects(0.9);
  EXPECT_GT(o.x, 6.0);
  EXPECT_EQ(a.current, 0);
  update_animated_objects(0.9);  // the leg's time is up: exactly on waypoint 1
  EXPECT_EQ(a.current, 1);
  EXPECT_EQ(o.x, 36.0);
  EXPECT_EQ(o.z, 30.0);
  EXPECT_EQ(o.linked_row, 2);
  EXPECT_EQ(a.wait, 1);
  update_animated_objects(0.9);  // waiting there: nothing moves
  update_animated_objects(0.9);
  EXPECT_EQ(o.x, 36.0);
  EXPECT_EQ(a.wait, 0);
  update_animated_objects(0.9);
  EXPECT_LT(o.x, 36.0);
  EXPECT_LT(o.z, 30.0);
}

}  // namespace
