/*
 * Loads small maps through Load_Level and checks what arrives in the cells, the objects and the
 * cell lists, including old, missing, mismatched and saved maps, and then what reset and release
 * leave behind. The definition fixes the size of the world; the map only fills it. Both files have
 * to be written before the load. The results live in the global level, so a test that loads more
 * than once calls free_level in between.
 */
#include "engine/internal/world_layout.h"
#include "engine/level.h"
#include "tests/engine/engine_fixture.h"

namespace {

class map_files : public engine_test {
 protected:
  // A small world (rows x columns) with tiles 1 and 2 and sprite 3.
  void write_definition(int32_t rows, int32_t columns, int32_t cell = 12) {
    write_picture("a.pcx", 32, 32, 1);
    assets::def_text d = atlas_header();
    // Setting a is the columns and b the rows, the reverse of the parameter order.
    d.setting('a', columns).setting('b', rows).setting('c', cell);
    d.floor("A", "a.pcx").sprite_bitmap("S", "a.pcx");
    d.tile(1, "A", "A", "NULL", "NULL", "NULL", "NULL").tile(2, "A", "NULL", "A", "A", "A", "A");
    d.sprite(3, "S", 10, 6, 0);
    write("level\\t.def", d.text);
  }
  // Cells are row-major: row r, column c is cells[r * columns + c]. The object list already holds
  // slot 0, so the first push_back becomes object 1.
  static assets::map_description map_of(int16_t rows, int16_t columns) {
    assets::map_description m;
    m.rows = rows;
    m.columns = columns;
    m.cells.resize(size_t(rows) * columns);
    return m;
  }
  static assets::map_object_record object_at(double x, double y, double z) {
    assets::map_object_record o;
    o.sprite = 3;
    o.x = x;
    o.y = y;
    o.z = z;
    return o;
  }
  // The ASSERT only leaves this helper; after a failed load the calling test still goes on to its
  // own checks.
  void load_map(const assets::map_description& m) {
    write("level\\t.map", assets::map_bytes(m));
    ASSERT_EQ(Load_Level("level\\t.def", "level\\t.map", 1), 0);
  }
  static const std::vector<std::string>& console() { return plat::headless::debug_lines(); }
};

TEST_F(map_files, CurrentLayoutFillsCellsAndObjects) {
  write_definition(3, 4);
  auto m = map_of(3, 4);
  m.cells[1 * 4 + 2].tile = 2;
  m.cells[1 * 4 + 2].up[3] = -40;
  m.cells[1 * 4 + 2].down[0] = 9;
  m.cells[1 * 4 + 2].reserved_a = 6;
  m.cells[5].light_a = 3;
  m.cells[5].light_b = 7;
  m.objects.push_back(object_at(20, 1, 30));
  m.objects.push_back(object_at(40, 2, 10));
  m.objects[2].mirror_x = 1;
  m.objects[2].light_a = 2;
  m.objects[2].light_b = 9;
  load_map(m);
  EXPECT_EQ(level.object_count, 2);
  const world_cell& c = level.world[1 * 4 + 2];
  EXPECT_EQ(c.tile, 2);
  EXPECT_EQ(c.up[3], -40);
  EXPECT_EQ(c.down[0], 9);
  EXPECT_EQ(c.reserved_a, 6);
  EXPECT_EQ(level.world[5].light_a, 3);
  EXPECT_EQ(level.world[5].light_b, 7);
  EXPECT_EQ(level.objects[1].x, 20.0);
  EXPECT_EQ(level.objects[1].z, 30.0);
  EXPECT_EQ(level.objects[2].mirror_x, 1);
  EXPECT_EQ(level.objects[2].light_b, 9);
  // Copies of the sprite definition and links are made by the load.
  EXPECT_EQ(level.objects[1].height, 10);
  EXPECT_EQ(level.objects[1].width, 6);
  // z 30 / 12 gives row 2. With x 20 and width 6 the left edge is 17, so the object is first
  // listed in column 1.
  EXPECT_EQ(level.objects[1].linked_row, 2);
  EXPECT_EQ(level.tiles_obj[2 * 4 + 1].count, 1);
  EXPECT_TRUE(console().empty());
}

TEST_F(map_files, ObjectsAreRescaledToTheCurrentCellSize) {
  write_definition(3, 4, 24);
  auto m = map_of(3, 4);
  m.cell_size = 12;
  m.objects.push_back(object_at(10.5, 7, 20));
  load_map(m);
  EXPECT_EQ(level.objects[1].x, 21.0);
  EXPECT_EQ(level.objects[1].y, 7.0);
  EXPECT_EQ(level.objects[1].z, 40.0);
}

// The world has cells of 24, yet an old-layout map gets no conversion and x stays 10.5. The tick
// count is read just before the load, so the difference is the pause that goes with the notice.
TEST_F(map_files, OldLayoutIsReadUnscaledAfterItsNotice) {
  write_definition(3, 4, 24);
  auto m = map_of(3, 4);
  m.old_layout = true;
  m.objects.push_back(object_at(10.5, 7, 20));
  const uint32_t before = plat::tick_ms();
  load_map(m);
  EXPECT_EQ(level.objects[1].x, 10.5);
  EXPECT_EQ(level.objects[1].z, 20.0);
  EXPECT_EQ(console(), std::vector<std::string>{"Reading a map saved in the OLD format...\n"});
  EXPECT_EQ(plat::tick_ms() - before, 3000u);
}

TEST_F(map_files, SizeMismatchWarnsOnceAndKeepsTheWorldsSize) {
  struct {
    int16_t rows, columns;
  } cases[] = {{5, 4}, {3, 6}, {2, 2}};
  for (const auto& c : cases) {
    write_definition(3, 4);
    auto m = map_of(c.rows, c.columns);
    for (int r = 0; r < c.rows; ++r) {
      for (int col = 0; col < c.columns; ++col) m.cells[size_t(r) * c.columns + col].tile = 1;
    }
    // The comparison below wants exactly one line, so the warning of the previous pass must be
    // gone.
    plat::headless::debug_lines().clear();
    load_map(m);
    EXPECT_EQ(console(), std::vector<std::string>{"WARNING!. Height or Size of the world\nhas changed.\n"});
    for (int r = 0; r < 3; ++r) {
      for (int col = 0; col < 4; ++col) {
        // A cell keeps its row and column when the map has another width. From the 2 by 2 map only
        // rows 0 and 1 of columns 0 and 1 get tile 1; the rest stay empty, tile 0 with light_b 15.
        const bool covered = r < c.rows && col < c.columns;
        EXPECT_EQ(level.world[r * 4 + col].tile, covered ? 1 : 0) << r << "," << col;
        EXPECT_EQ(level.world[r * 4 + col].light_b, 15);
      }
    }
    free_level();
  }
}

TEST_F(map_files, LightsAboveFifteenAreClamped) {
  write_definition(1, 3);
  auto m = map_of(1, 3);
  // Values out of range go to opposite ends: light_a 16 becomes 0 and light_b 200 becomes 15. Cell
  // 1 shows that 15 and 0 themselves are kept.
  m.cells[0].light_a = 16;
  m.cells[0].light_b = 200;
  m.cells[1].light_a = 15;
  m.cells[1].light_b = 0;
  load_map(m);
  EXPECT_EQ(level.world[0].light_a, 0);
  EXPECT_EQ(level.world[0].light_b, 15);
  EXPECT_EQ(level.world[1].light_a, 15);
  EXPECT_EQ(level.world[1].light_b, 0);
}

// A map that cannot be opened is not a failed load: Load_Level still returns 0, and the 3 by 4
// world has tile 0 throughout.
TEST_F(map_files, MissingMapGivesAnEmptyWorldAfterAPause) {
  write_picture("a.pcx", 32, 32, 1);
  assets::def_text d = atlas_header();
  d.setting('a', 4).setting('b', 3).sprite_bitmap("S", "a.pcx").sprite(3, "S", 4, 4, 0);
  d.animated_object(3, {{1, 2, 3, 1, 1}}).animated_object(3, {{4, 5, 6, 1, 1}});
  write("level\\t.def", d.text);
  const uint32_t before = plat::tick_ms();
  ASSERT_EQ(Load_Level("level\\t.def", "level\\none.map", 1), 0);
  EXPECT_EQ(plat::tick_ms() - before, 3000u);
  // The animated objects are numbered from 1.
  EXPECT_EQ(level.object_count, 2);
  EXPECT_EQ(level.objects[1].x, 1.0);
  EXPECT_EQ(level.objects[2].z, 6.0);
  EXPECT_EQ(level.Ani_Objects_Index[1].sprite, 2);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(level.world[i].tile, 0);
}

TEST_F(map_files, AnimatedObjectsFollowTheMapsObjects) {
  write_picture("a.pcx", 32, 32, 1);
  assets::def_text d = atlas_header();
  d.setting('a', 4).setting('b', 3).sprite_bitmap("S", "a.pcx").sprite(3, "S", 4, 4, 0);
  d.animated_object(3, {{1, 2, 3, 1, 1}});
  write("level\\t.def", d.text);
  auto m = map_of(3, 4);
  m.objects.push_back(object_at(1, 1, 1));
  m.objects.push_back(object_at(2, 2, 2));
  write("level\\t.map", assets::map_bytes(m));
  ASSERT_EQ(Load_Level("level\\t.def", "level\\t.map", 1), 0);
  EXPECT_EQ(level.object_count, 3);
  // The field is an object number. It equals the definition's sprite number 3 here only because
  // two map objects come first.
  EXPECT_EQ(level.Ani_Objects_Index[0].sprite, 3);
  free_level();
  // Without the flag the animated objects get no objects.
  ASSERT_EQ(Load_Level("level\\t.def", "level\\t.map", 0), 0);
  EXPECT_EQ(level.object_count, 2);
}

TEST_F(map_files, SavedMapReadsBackTheSame) {
  write_definition(2, 3);
  auto m = map_of(2, 3);
  m.cells[4].tile = 1;
  m.cells[4].up[1] = 33;
  m.objects.push_back(object_at(5, 6, 7));
  load_map(m);
  std::vector<world_cell> cells(level.world, level.world + 6);
  std::vector<map_object> objs(level.objects, level.objects + 2);
  save_map("level\\saved.map", cells.data(), 2, 3, objs.data(), 1);
  const std::string saved = temp_dir::read("level/saved.map");
  // One object is passed but two records are written, because slot 0 is stored as well.
  ASSERT_EQ(saved.size(), 8u + 2 * MAP_OBJECT_BYTES + 4 + 6 * WORLD_CELL_BYTES);
  free_level();
  ASSERT_EQ(Load_Level("level\\t.def", "level\\saved.map", 1), 0);
  EXPECT_EQ(level.world[4].up[1], 33);
  EXPECT_EQ(level.objects[1].y, 6.0);
  EXPECT_EQ(level.object_count, 1);
}

TEST_F(map_files, ResetEmptiesTheWorldAndTheAnimationState) {
  write_definition(2, 2);
  auto m = map_of(2, 2);
  m.cells[0].tile = 1;
  m.objects.push_back(object_at(1, 1, 1));
  load_map(m);
  // Only object 1 is in use, so entry 5 here and entry 999 below show that the reset goes past
  // object_count.
  level.Object_EStuff[5].private_bitmap = 3;
  reset_level_state();
  EXPECT_EQ(level.world[0].tile, 0);
  EXPECT_EQ(level.world[0].light_b, 15);
  EXPECT_EQ(level.tiles_obj[0].count, 0);
  EXPECT_EQ(level.Object_EStuff[5].private_bitmap, -1);
  EXPECT_EQ(level.Object_EStuff[999].private_bitmap, -1);
}

TEST_F(map_files, ReleaseReportsMissingBlocksAndGoesOn) {
  write_definition(2, 2);
  load_map(map_of(2, 2));
  free_level();
  EXPECT_EQ(level.tiles, nullptr);
  EXPECT_TRUE(plat::headless::boxes().empty());
  // Gives one table a block again, so that the second release meets a real block as well as NULL
  // pointers. Each NULL is reported in a box and the release carries on.
  level.tiles = static_cast<tile_def*>(alloc_tagged(sizeof(tile_def), "x"));
  free_level();
  EXPECT_EQ(box_texts().size(), 10u);  // all tables but tiles; the atlas is skipped
  EXPECT_EQ(box_texts()[0], "Error: Trying to free a NULL pointer");
}

}  // namespace
