/*
 * Creates, moves, relinks and animates objects in an empty world of 10 columns by 6 rows, and
 * checks the object used for screen sprites and the sprite font's character map. An object is
 * recorded twice: in level.objects, and by number in the list of each cell it spans in
 * level.tiles_obj. create_object and move_object keep the two in step, while a direct write to
 * either one needs relink_objects afterwards. The tests compare both sides through list and
 * cells_holding.
 */
#include "engine/internal/sprite_font_state.h"
#include "engine/level.h"
#include "engine/objects.h"
#include "engine/view.h"
#include "tests/engine/engine_fixture.h"

namespace {

class objects_test : public engine_test {
 protected:
  void SetUp() override {
    engine_test::SetUp();
    write_picture("a.pcx", 8, 8, 1);
    write_picture("b.pcx", 8, 8, 2);
    assets::def_text d = atlas_header();
    d.setting('a', 10).setting('b', 6).setting('c', 12);
    d.sprite_bitmap("A", "a.pcx").sprite_bitmap("B", "b.pcx");
    d.sprite_animation("AB", {{"A", 4}, {"B", 6}});
    // The size arguments are height, then width: sprite 1 is 10 high and 0 wide, sprite 2 is 8
    // high and 12 wide. Number 3 must stay undefined, since a test below relies on it.
    d.sprite(1, "A", 10, 0, 0).sprite(2, "A", 8, 12, 3, {9, 8}).sprite(4, "AB", 5, 24, 0);
    write("level\\t.def", d.text);
    // There is no such map, so the world starts without objects and the first one created gets
    // number 1.
    ASSERT_EQ(Load_Level("level\\t.def", "level\\none.map", 1), 0);
  }
  static std::vector<int16_t> list(int row, int column) {
    const cell_object_list& l = level.tiles_obj[row * settings.world_columns + column];
    return std::vector<int16_t>(l.objects, l.objects + l.count);
  }
  // Counts list entries over the whole world, so an object listed twice in one cell would count
  // twice.
  static int cells_holding(int16_t object) {
    int n = 0;
    for (int i = 0; i < settings.world_rows * settings.world_columns; ++i) {
      for (int k = 0; k < level.tiles_obj[i].count; ++k)
        n += level.tiles_obj[i].objects[k] == object;
    }
    return n;
  }
};

TEST_F(objects_test, NewObjectCopiesItsSpriteAndIsLinkedOverItsSpan) {
  const int32_t a = create_object(1, 30.0, 4.0, 25.0);  // width 0
  const int32_t b = create_object(2, 30.0, 0.0, 25.0);  // width 12
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  const map_object& o = level.objects[b];
  EXPECT_EQ(o.height, 8);
  EXPECT_EQ(o.width, 12);
  EXPECT_EQ(o.draw_mode, 3);
  EXPECT_EQ(o.values[0], 9);
  EXPECT_EQ(o.mirror_x, 0);
  EXPECT_EQ(o.light_a, 0);
  EXPECT_EQ(o.light_b, 15);
  EXPECT_EQ(o.linked_row, 2);
  // Left edge 30 - 6 = 24: column 2, over 12 div 12 + 2 = 3 columns.
  EXPECT_EQ(o.linked_column, 2);
  // Width 0 still spans 0 div 12 + 2 = 2 columns, here 2 and 3.
  EXPECT_EQ(cells_holding(static_cast<int16_t>(a)), 2);
  EXPECT_EQ(cells_holding(static_cast<int16_t>(b)), 3);
  EXPECT_EQ(list(2, 2), (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(list(2, 3), (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(list(2, 4), (std::vector<int16_t>{2}));
}

TEST_F(objects_test, MovingRelinksAndMovesToTheEndOfTheLists) {
  const auto a = static_cast<int16_t>(create_object(1, 30.0, 0.0, 25.0));
  const auto b = static_cast<int16_t>(create_object(1, 30.0, 0.0, 25.0));
  EXPECT_EQ(list(2, 2), (std::vector<int16_t>{a, b}));
  // Even a move to the same place unlinks the object and links it again, which puts it behind b: a
  // list is in the order of linking.
  move_object(a, 30.0, 0.0, 25.0);
  EXPECT_EQ(list(2, 2), (std::vector<int16_t>{b, a}));
  move_object(a, 60.0, 1.0, 50.0);
  EXPECT_EQ(list(2, 2), (std::vector<int16_t>{b}));
  // z 50 / 12 gives row 4 and x 60 / 12 column 5. The total of 2 cells below shows that nothing of
  // the old place is left.
  EXPECT_EQ(list(4, 5), (std::vector<int16_t>{a}));
  EXPECT_EQ(level.objects[a].y, 1.0);
  EXPECT_EQ(cells_holding(a), 2);
}

// Rows and columns are truncated toward zero, so -1 still falls in row 0.
TEST_F(objects_test, ObjectsOutsideTheWorldAreInNoList) {
  // With width 0 an object covers its own column and the next. z -13 truncates to row -1 and z 72
  // to row 6, both outside. x -18 gives columns -1 and 0, so one cell counts; x -6 gives 0 and 1;
  // x 119 gives 9 and 10, of which only 9 exists. The 1e300 values do not fit an integer and must
  // end up in no cell.
  struct {
    double x, z;
    int cells;
  } cases[] = {{30, -13, 0}, {30, -1, 2}, {30, 72, 0}, {-18, 10, 1}, {-6, 10, 2},
               {119, 10, 1}, {1e300, 10, 0}, {30, -1e300, 0}};
  for (const auto& c : cases) {
    const auto n = static_cast<int16_t>(create_object(1, c.x, 0.0, c.z));
    EXPECT_EQ(cells_holding(n), c.cells) << c.x << "," << c.z;
  }
}

TEST_F(objects_test, ACellListHoldsFifteenObjects) {
  std::vector<int16_t> made;
  for (int i = 0; i < 16; ++i) made.push_back(static_cast<int16_t>(create_object(1, 30.0, 0.0, 25.0)));
  EXPECT_EQ(list(2, 2).size(), 15u);
  // All 16 objects span the same two cells, so both lists are full. The last object is still
  // created, but no list holds it.
  EXPECT_EQ(cells_holding(made[15]), 0);
  // Removing one does not bring the 16th in until it moves again.
  move_object(made[0], 100.0, 0.0, 60.0);
  EXPECT_EQ(cells_holding(made[15]), 0);
  move_object(made[15], 30.0, 0.0, 25.0);
  EXPECT_EQ(list(2, 2).back(), made[15]);
}

TEST_F(objects_test, RelinkingRebuildsEveryList) {
  const auto a = static_cast<int16_t>(create_object(2, 30.0, 0.0, 25.0));
  // Upsets the lists by hand: one of the object's three entries is dropped, and its z moves to row
  // 4 without a relink. A total of 3 afterwards means that the two stale entries in row 2 are gone
  // too.
  level.tiles_obj[2 * 10 + 2].count = 0;
  level.objects[a].z = 50.0;
  relink_objects(1);
  EXPECT_EQ(cells_holding(a), 3);
  EXPECT_EQ(list(4, 2), std::vector<int16_t>{a});
}

TEST_F(objects_test, CreationStopsAtObject997) {
  // Setting the count directly saves creating 996 objects; the next one takes the last number
  // allowed, 997.
  level.object_count = 996;
  EXPECT_EQ(create_object(1, 0.0, 0.0, 0.0), 997);
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program.
  EXPECT_EXIT(create_object(1, 0.0, 0.0, 0.0), testing::ExitedWithCode(0),
              testing::HasSubstr("[box] Error: I cant create more objects\n\n"));
}

TEST_F(objects_test, UndefinedSpriteEndsTheProcess) {
  EXPECT_EXIT(create_object(3, 0.0, 0.0, 0.0), testing::ExitedWithCode(0),
              testing::HasSubstr("Error: Sprite is NOT defined!!! -> 3"));
  EXPECT_EXIT(create_object(299, 0.0, 0.0, 0.0), testing::ExitedWithCode(0),
              testing::HasSubstr("Error: Sprite is NOT defined!!! -> 299"));
}

TEST_F(objects_test, ObjectGetsItsOwnCopyOfAnAnimation) {
  const int32_t o = create_object(1, 30.0, 0.0, 25.0);
  const int32_t ab = find_sprite_animation("AB");
  ASSERT_EQ(ab, 0);
  const int32_t bitmaps = level.sprite_bitmap_count;
  const int32_t animations = level.animated_bitmap_count;
  // The arguments after the animation are the repeats, 2, and the starting frame, 1, which is B.
  asign_animation_to_object(o, ab, 2, 1);
  EXPECT_EQ(level.sprite_bitmap_count, bitmaps + 1);
  EXPECT_EQ(level.animated_bitmap_count, animations + 1);
  const int16_t own_bitmap = level.Object_EStuff[o].private_bitmap;
  const int16_t own_animation = level.Object_EStuff[o].private_animation;
  EXPECT_EQ(level.objects[o].bitmap, own_bitmap);
  const animated_bitmap& copy = level.animated_bitmap_index[own_animation];
  EXPECT_EQ(copy.current, 1);
  EXPECT_EQ(copy.repeats, 2);
  EXPECT_EQ(copy.display, own_bitmap);
  // The timer starts with the delay of the starting frame: B was defined with 6.
  EXPECT_EQ(copy.timer, 6.0);
  EXPECT_EQ(copy.frame_count, 2);
  const sprite_bitmap& shown = level.sprite_bitmaps[own_bitmap];
  EXPECT_EQ(shown.pixels, level.sprite_bitmaps[find_sprite_bitmap("B")].pixels);
  // The private bitmap borrows the pixels of B and does not own them, so they still belong to B's
  // entry alone.
  EXPECT_EQ(shown.owns_pixels, 0);
  EXPECT_EQ(shown.animation, own_animation);
  EXPECT_STREQ(shown.name, "");
  // A second start reuses the pair and restarts from the source.
  level.animated_bitmap_index[own_animation].current = 0;
  asign_animation_to_object(o, ab, -1, 0);
  EXPECT_EQ(level.sprite_bitmap_count, bitmaps + 1);
  EXPECT_EQ(level.animated_bitmap_count, animations + 1);
  EXPECT_EQ(level.animated_bitmap_index[own_animation].repeats, -1);
  EXPECT_EQ(level.animated_bitmap_index[ab].current, 0);  // the source is untouched
}

TEST_F(objects_test, BadAnimationOrFrameLeavesTheObjectAlone) {
  const int32_t o = create_object(1, 30.0, 0.0, 25.0);
  const int16_t bitmap = level.objects[o].bitmap;
  asign_animation_to_object(o, 5, -1, 0);
  asign_animation_to_object(o, -1, -1, 0);
  // AB is the only animation and has frames 0 and 1, so frame 2 is one past its end. The private
  // bitmap must still be -1 afterwards: a refused call creates no pair.
  asign_animation_to_object(o, 0, -1, 2);
  EXPECT_EQ(level.objects[o].bitmap, bitmap);
  EXPECT_EQ(level.Object_EStuff[o].private_bitmap, -1);
}

TEST_F(objects_test, ScreenSpritePlacesTheScratchObject) {
  draw_sprite_at(2, 10.0, 20.0, 0, 15, 1, 10.9, 6.5, 1, 0);
  const map_object& o = level.objects[SCREEN_SPRITE_OBJECT];
  EXPECT_EQ(o.sprite, 2);
  // The stored size is truncated, 10.9 to 10 and 6.5 to 6, but the position below uses the full
  // values. Draw mode 1 comes from the call and replaces the sprite's own 3.
  EXPECT_EQ(o.height, 10);
  EXPECT_EQ(o.width, 6);
  EXPECT_EQ(o.draw_mode, 1);
  EXPECT_EQ(o.mirror_x, 1);
  EXPECT_EQ(o.values[1], 8);
  EXPECT_EQ(o.z, 0.0);
  // Half the width moves x from the left edge to the middle: 10 + 3.25 - 80 = -66.75. For y, 60.24
  // - 20 - 10.9 gives about 29.34.
  EXPECT_DOUBLE_EQ(o.x, 10.0 + 3.25 - 160.0 * 100.0 / 200.0);
  EXPECT_DOUBLE_EQ(o.y, 100.0 * 100.0 / 166.0 - 20.0 - 10.9);
  EXPECT_EQ(cells_holding(SCREEN_SPRITE_OBJECT), 0);
}

TEST_F(objects_test, SpriteFontMapsCharactersToSprites) {
  init_sprite_font();
  // Capitals run from 200 to 200 + 25 = 225 and the digits start right after them at 226, which
  // leaves room for ten before the space at 236.
  EXPECT_EQ(sprite_font.sprite_font_map['A'], 200);
  EXPECT_EQ(sprite_font.sprite_font_map['Z'], 225);
  EXPECT_EQ(sprite_font.sprite_font_map['0'], 226);
  EXPECT_EQ(sprite_font.sprite_font_map[' '], 236);
  EXPECT_EQ(sprite_font.sprite_font_map[255], 238);
  EXPECT_EQ(sprite_font.sprite_font_map['/'], 258);
  EXPECT_EQ(sprite_font.sprite_font_map['a'], 170);
}

}  // namespace
