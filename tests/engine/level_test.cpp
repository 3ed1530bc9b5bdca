// A whole level of every line kind loaded through Load_Level.
#include "engine/internal/background_state.h"
#include "engine/level.h"
#include "tests/engine/engine_fixture.h"

namespace {

// Writes one set of files and loads it before each test body, so the tests only read the global
// level, settings and backdrop. The indexes they expect follow from the order of the calls in
// SetUp; inserting a line there shifts them.
class fixture_level : public engine_test {
 protected:
  void SetUp() override {
    engine_test::SetUp();
    const char* floors[] = {"grass.pcx", "stone.pcx", "lamp_on.pcx", "lamp_off.pcx"};
    for (int i = 0; i < 4; ++i) write_picture(std::string("level\\") + floors[i], 32, 32, uint8_t(40 + i));
    write_picture("level\\brick.pcx", 32, 128, 50);
    // The fill value 0 is what gives GLASS its has_colour0 flag.
    write_picture("level\\glass.pcx", 32, 128, 0);
    write_picture("level\\wood.pcx", 16, 64, 52);
    write_picture("level\\ball.pcx", 8, 32, 60);
    for (int k = 0; k < 4; ++k) write_picture("level\\SPIN0" + std::to_string(k) + ".PCX", 24, 24, uint8_t(70 + k));
    write_picture("level\\back.pcx", 64, 48, 90);

    assets::def_text d;
    d.raw("; a test table").raw("");
    d.setting('a', 16).setting('b', 12).setting('c', 12);
    d.setting('d', 32).setting('e', 32).setting('f', 128).setting('i', 90);
    d.background("level\\back.pcx", 150, 150);
    // Bitmaps are numbered in order: floors 0 to 3, walls 4 to 6, and then an entry of its own, 7,
    // for the tile animation LAMP.
    d.floor("GRASS", "level\\grass.pcx").floor("STONE", "level\\stone.pcx");
    d.floor("LAMP_ON", "level\\lamp_on.pcx").floor("LAMP_OFF", "level\\lamp_off.pcx");
    // The suffixes are options, not part of the file name: %2 becomes blend 2 on GLASS and #
    // becomes bottom_aligned on WOOD.
    d.wall("BRICK", "level\\brick.pcx").wall("GLASS", "level\\glass.pcx%2").wall("WOOD", "level\\wood.pcx#");
    d.tile_animation("LAMP", {{"LAMP_ON", 10}, {"LAMP_OFF", 10}});
    d.sprite_bitmap("BALL", "level\\ball.pcx");
    d.picture_series("SPIN", "level\\SPIN", 4, 3, true);
    d.tile(1, "GRASS", "NULL", "BRICK", "BRICK", "BRICK", "BRICK");
    // LAMP names the animation, so the up face refers to its display entry 7 and not to one of the
    // frames. The ! after GLASS sets the stretch flag of that side.
    d.tile(2, "LAMP", "STONE", "GLASS!", "WOOD", "GLASS!", "WOOD");
    d.tile(3, "STONE", "STONE", "WOOD", "WOOD", "WOOD", "WOOD");
    // -100 takes the size from the picture: the 8 by 32 ball gives width 7 and height 31, one less
    // than its pixels each way.
    d.sprite(10, "BALL", -100, -100, 0, {5, 6});
    d.sprite(20, "SPIN", 24, 24, 1);
    d.moving_cell(5, 5, 3, 20, 0, 0, {{0, 5, 10}, {40, 5, 10}});
    d.animated_object(20, {{12, 0, 12, 2, 5}, {60, 0, 12, 2, 5}});
    write("level\\table.def", d.text);

    assets::map_description m;
    m.rows = 12;
    m.columns = 16;
    m.cells.resize(12 * 16);
    for (int c = 0; c < 16; ++c) {
      m.cells[c].tile = 1;
      m.cells[c].up[0] = m.cells[c].up[1] = 8;
      m.cells[11 * 16 + c].tile = 2;
    }
    m.cells[3 * 16 + 4].light_a = 2;
    m.cells[3 * 16 + 4].light_b = 9;
    assets::map_object_record ball;
    ball.sprite = 10;
    ball.x = 30;
    ball.z = 30;
    assets::map_object_record spinner = ball;
    spinner.sprite = 20;
    spinner.x = 50;
    spinner.z = 50;
    spinner.mirror_x = 1;
    // Slot 0 is a filler because objects are numbered from 1: the second ball becomes object 1 and
    // the spinner object 2.
    m.objects = {ball, ball, spinner};
    write("level\\table.map", assets::map_bytes(m));
    // A fatal failure in SetUp makes googletest skip the test body, so no test reads a level that
    // did not load.
    ASSERT_EQ(Load_Level("level\\table.def", "level\\table.map", 1), 0);
  }
};

TEST_F(fixture_level, LoadsEveryTable) {
  EXPECT_TRUE(plat::headless::boxes().empty());
  EXPECT_EQ(settings.world_columns, 16);
  EXPECT_EQ(settings.wall_height, 128);
  EXPECT_EQ(settings.perspective_distance, 90);
  EXPECT_EQ(backdrop.background_picture.picture.width, 64);

  // 4 floors, 3 walls, then the display entry of LAMP.
  ASSERT_EQ(level.bitmap_count, 8);
  // Floor slots lie side by side, 32 apart: 3 * 32 = 96. The walls start below them, at row 32 of
  // the 256-wide atlas, also 32 apart, so WOOD as the third wall sits at column 64.
  EXPECT_EQ(level.bitmap_index[3].atlas_offset, 96);
  EXPECT_EQ(level.bitmap_index[4].atlas_offset, 32 * 256);
  EXPECT_EQ(level.bitmap_index[6].atlas_offset, 32 * 256 + 64);
  EXPECT_EQ(level.bitmap_index[5].blend, 2);
  EXPECT_EQ(level.bitmap_index[5].has_colour0, 1);
  EXPECT_EQ(level.bitmap_index[6].bottom_aligned, 1);
  EXPECT_STREQ(level.bitmap_index[7].name, "LAMP");
  EXPECT_EQ(level.bitmap_index[7].atlas_offset, level.bitmap_index[2].atlas_offset);
  // The wood picture is smaller than its slot: the rest stays 0.
  EXPECT_EQ(level.tile_buffer[32 * 256 + 64 + 63 * 256 + 15], 52);
  EXPECT_EQ(level.tile_buffer[32 * 256 + 64 + 64 * 256], 0);

  // BALL, SPIN00..03, SPIN.
  ASSERT_EQ(level.sprite_bitmap_count, 6);
  EXPECT_STREQ(level.sprite_bitmaps[5].name, "SPIN");
  ASSERT_EQ(level.animated_bitmap_count, 2);
  EXPECT_EQ(level.animated_bitmap_index[0].kind, 0);
  EXPECT_EQ(level.animated_bitmap_index[0].display, 7);
  EXPECT_EQ(level.animated_bitmap_index[1].kind, 1);
  EXPECT_EQ(level.animated_bitmap_index[1].ping_pong, 1);
  EXPECT_EQ(level.animated_bitmap_index[1].frame_count, 4);
  EXPECT_EQ(find_sprite_animation("SPIN"), 1);

  EXPECT_EQ(level.tiles[2].up_bitmap, 7);
  EXPECT_EQ(level.tiles[2].down_bitmap, 1);
  EXPECT_EQ(level.tiles[2].left_bitmap, 5);
  EXPECT_EQ(level.tiles[2].stretch_left, 1);
  EXPECT_EQ(level.tiles[2].near_bitmap, 6);
  EXPECT_EQ(level.tiles[1].down_bitmap, -1);
  EXPECT_EQ(level.sprites[10].height, 31);
  EXPECT_EQ(level.sprites[10].width, 7);
  EXPECT_EQ(level.sprites[20].draw_mode, 1);

  ASSERT_EQ(level.mov_cell_count, 1);
  EXPECT_EQ(level.mov_cell_index[0].frame_count, 2);
  ASSERT_EQ(level.ani_object_count, 1);
  EXPECT_EQ(level.Ani_Objects_Index[0].travel[0], 24.0);

  EXPECT_EQ(level.world[0].tile, 1);
  EXPECT_EQ(level.world[0].up[1], 8);
  EXPECT_EQ(level.world[11 * 16 + 15].tile, 2);
  EXPECT_EQ(level.world[3 * 16 + 4].light_b, 9);
  EXPECT_EQ(level.world[5 * 16 + 5].tile, 0);  // the moving cell writes it when it runs

  // Two map objects, then the animated object's.
  ASSERT_EQ(level.object_count, 3);
  EXPECT_EQ(level.objects[1].sprite, 10);
  EXPECT_EQ(level.objects[1].height, 31);
  EXPECT_EQ(level.objects[1].values[1], 6);
  EXPECT_EQ(level.objects[2].sprite, 20);
  EXPECT_EQ(level.objects[2].mirror_x, 1);
  EXPECT_EQ(level.objects[2].bitmap, 5);
  EXPECT_EQ(level.objects[3].sprite, 20);
  EXPECT_EQ(level.objects[3].x, 12.0);
  // This field holds the number of the object made for the animation, 3, not the sprite number 20.
  EXPECT_EQ(level.Ani_Objects_Index[0].sprite, 3);
  // The row is z / 12 and the first column (x - width / 2) / 12, both truncated. The ball at 30,
  // 30 is in row 2, column 2. The spinner at 50, 50 is 24 wide: left edge 38, so column 3 of row
  // 4. The animated object at 12, 12 starts at column 0 of row 1.
  EXPECT_EQ(level.tiles_obj[2 * 16 + 2].count, 1);
  EXPECT_EQ(level.tiles_obj[4 * 16 + 3].objects[0], 2);
  EXPECT_EQ(level.tiles_obj[1 * 16 + 0].objects[0], 3);
}

TEST_F(fixture_level, ReleasesEveryBlock) {
  const int32_t loaded = ko_mem_get_total();
  EXPECT_GT(loaded, 0);
  free_level();
  EXPECT_EQ(level.tiles, nullptr);
  EXPECT_EQ(level.tile_buffer, nullptr);
  EXPECT_EQ(backdrop.background_picture.loaded, 0);
  EXPECT_TRUE(plat::headless::boxes().empty());
  // What is left belongs to the file layer and the allocator's own records.
  EXPECT_LT(ko_mem_get_total(), 1024);
}

}  // namespace
