// Damaged definition, map and picture files: each is refused with its
// message in the engine's error box before anything reads out of bounds.
#include <functional>

#include "engine/level.h"
#include "tests/engine/engine_fixture.h"

namespace {

// A good definition file up to its last line: a 10 x 10 world, floor A,
// tile 1, sprite bitmap S and sprite 3.
assets::def_text base() {
  assets::def_text d;
  // 'a' is the number of columns and 'b' the number of rows. The atlas sizes 'd', 'e' and 'f' come
  // before the first bitmap, because the atlas is made when that bitmap is read and cannot be
  // resized later.
  d.setting('a', 10).setting('b', 10).setting('d', 32).setting('e', 32).setting('f', 256);
  d.floor("A", "a.pcx").sprite_bitmap("S", "a.pcx");
  // Tile 1 and sprite 3 are the ones the good map uses and the ones the cases below define a
  // second time.
  d.tile(1, "A", "A", "NULL", "NULL", "NULL", "NULL").sprite(3, "S", 4, 4, 0);
  return d;
}

// A map that matches base(): one cell of tile 1 and one object of sprite 3. The cases change a
// copy of it, so every other value in it stays valid.
assets::map_description good_map() {
  assets::map_description m;
  m.rows = 10;
  m.columns = 10;
  // One cell for each of the 10 * 10 positions; cell 99 is the last.
  m.cells.resize(100);
  m.cells[7].tile = 1;
  assets::map_object_record o;
  o.sprite = 3;
  // The list already has an entry 0, so this object is entry 1. The object count leaves entry 0
  // out: a list of 1001 entries is read as 1000 objects.
  m.objects.push_back(o);
  return m;
}

// One row of the table: what is wrong, how to make it so, and the text and exit code the loader
// must end with.
struct damaged {
  const char* what;
  // Gets the good definition text and the good map's bytes and changes them in place. It may add
  // lines, replace the text altogether or write a picture file of its own.
  std::function<void(assets::def_text&, std::string& map)> damage;
  const char* message;
  // 0 for bad definition and map files; the picture cases at the end of the table set it to 1.
  int exit_code = 0;
};

// Removes the last `drop` bytes. `drop` must not exceed the length: the difference would wrap to a
// huge count and the string would come back whole.
std::string cut(const std::string& s, size_t drop) { return s.substr(0, s.size() - drop); }

// Builds a 128-byte PCX header with no picture data. The first column and row stay 0 and the
// arguments are the last ones, so the width is xmax + 1 and the height ymax + 1.
std::string header_picture(int16_t xmax, int16_t ymax, int16_t bytes_per_line) {
  std::string b(128, '\0');
  b[0] = 10;
  b[1] = 5;
  b[2] = 1;
  b[3] = 8;
  // 16-bit values are stored low byte first; a negative one keeps its bit pattern, so -5 becomes
  // FB FF.
  b[8] = char(xmax & 0xFF);
  b[9] = char(xmax >> 8);
  b[10] = char(ymax & 0xFF);
  b[11] = char(ymax >> 8);
  b[66] = char(bytes_per_line & 0xFF);
  b[67] = char(bytes_per_line >> 8);
  return b;
}

// The cases run in this order and do not build on each other. Most add a line to the good
// definition, so a duplicate, a late setting or a wrong order arises against what base() has
// already defined.
const damaged cases[] = {
    {"201 moving cells",
     [](auto& d, auto&) {
       // One more than the 200 the table takes. All are valid in themselves, so it is the number
       // that gets refused.
       for (int i = 0; i < 201; ++i) d.moving_cell(1, 1, 1, 5, 0, 0, {{0, 1, 1}, {5, 1, 1}});
     },
     "Error: Too many moving cells -> z:1 x:1"},
    {"201 animated objects",
     [](auto& d, auto&) {
       // Again 200 fit and the 201st is refused.
       for (int i = 0; i < 201; ++i) d.animated_object(3, {{1, 1, 1, 1, 1}});
     },
     "Error: Too many animated objects -> 3"},
    {"moving cell beyond the world",
     [](auto& d, auto&) { d.moving_cell(10, 2, 1, 5, 0, 0, {{0, 1, 1}, {5, 1, 1}}); },
     "Error: A moving cell is outside the world -> z:10 x:2"},
    {"moving cell at a 16-bit row",
     [](auto& d, auto&) { d.moving_cell(65537, 2, 1, 5, 0, 0, {{0, 1, 1}, {5, 1, 1}}); },
     "Error: A moving cell is outside the world -> z:65537 x:2"},
    {"moving cell with one keyframe",
     [](auto& d, auto&) { d.moving_cell(1, 2, 1, 5, 0, 0, {{0, 1, 1}}); },
     "Error: A moving cell should have at least 2 frames! -> 1 x:2"},
    {"moving cell without a mode", [](auto& d, auto&) { d.raw("*3,4=1,5,0"); },
     "Error: Parameters missing in moving cell -> z:3 x:4"},
    {"moving cell without a delay", [](auto& d, auto&) { d.raw("*3,4=1,5,0,0,1,2,3,4,5"); },
     "Error: Delay parameter missing in moving cell -> 3 x:4"},
    {"moving cell without a speed", [](auto& d, auto&) { d.raw("*3,4=1,5,0,0,1,2,3,4"); },
     "Error: Speed parameter missing in moving cell -> 3 x:4"},
    {"moving cell with tile 0", [](auto& d, auto&) { d.moving_cell(1, 2, 0, 5, 0, 0, {{0, 1, 1}, {5, 1, 1}}); },
     "Error: A tile number used by an animated cell, is NOT defined! ->0"},
    {"animated object of sprite 299", [](auto& d, auto&) { d.animated_object(299, {{1, 1, 1, 1, 1}}); },
     "Error: An Sprite number used by an animated objetc, is NOT defined! -> 299"},
    {"animated object without Z", [](auto& d, auto&) { d.raw("+3=1,2"); },
     "Error: 'Z' parameter missing in animated object -> 3"},
    {"animated object without waypoints", [](auto& d, auto&) { d.raw("+3="); },
     "Error: An animated objectl should have at least 1 frame! -> 3"},
    {"map objects and animated objects beyond 998",
     [](auto& d, std::string& map) {
       // The map alone stays within the limit: 999 entries less entry 0 are 998 objects. The
       // animated object needs one more, and that one is refused.
       d.animated_object(3, {{1, 1, 1, 1, 1}});
       auto m = good_map();
       m.objects.resize(999, m.objects[1]);
       map = assets::map_bytes(m);
     },
     "Error: I cant create more objects\n\n"},
    {"map object count beyond the table",
     [](auto&, std::string& map) {
       auto m = good_map();
       // 1001 entries less entry 0 give the count of 1000 named in the message.
       m.objects.resize(1001, m.objects[1]);
       map = assets::map_bytes(m);
     },
     "Error: Wrong number of objects in the map : 1000"},
    {"huge map object count",
     [](auto&, std::string& map) { map = std::string("\xB4\xFB\x0C\x00\x00\x00\xFF\x7F", 8); },
     "Error: Wrong number of objects in the map : 32767"},
    {"negative count of an old map", [](auto&, std::string& map) { map = "\xFB\xFF"; },
     "Error: Wrong number of objects in the map : -5"},
    {"map cut in its objects", [](auto&, std::string& map) { map = cut(assets::map_bytes(good_map()), 2250); },
     "Error: The map file is cut short : level\\t.map"},
    {"map cut in its cells", [](auto&, std::string& map) { map = cut(assets::map_bytes(good_map()), 1); },
     "Error: The map file is cut short : level\\t.map"},
    {"map of negative size",
     [](auto&, std::string& map) {
       auto m = good_map();
       // The 100 cells stay in place, so the file is long enough and the sign of the row count is
       // what gets refused.
       m.rows = -3;
       map = assets::map_bytes(m);
     },
     "Error: Wrong size of the world in the map : -3 x 10"},
    {"map saved with cell size 0",
     [](auto&, std::string& map) {
       auto m = good_map();
       // The map file carries a cell size of its own, which is checked apart from the 'c' setting
       // of the definition.
       m.cell_size = 0;
       map = assets::map_bytes(m);
     },
     "Error: Wrong cell size in the map : 0"},
    {"map cell of tile 201",
     [](auto&, std::string& map) {
       auto m = good_map();
       // The last cell of the map, so the check has to reach the end of the grid. 201 is also out
       // of range as a tile number.
       m.cells[99].tile = 201;
       map = assets::map_bytes(m);
     },
     "Error: A tile number used in the map is not defined in the def file! -> 201"},
    {"map cell of an undefined tile",
     [](auto&, std::string& map) {
       auto m = good_map();
       // In range, but base() defines tile 1 only.
       m.cells[3].tile = 2;
       map = assets::map_bytes(m);
     },
     "Error: A tile number used in the map is not defined in the def file! -> 2"},
    {"map object of sprite 400",
     [](auto&, std::string& map) {
       auto m = good_map();
       // Entry 1 is the map's one object.
       m.objects[1].sprite = 400;
       map = assets::map_bytes(m);
     },
     "Error: Sprite is NOT defined!!! -> 400"},
    {"tile 201", [](auto& d, auto&) { d.tile(201, "A", "A", "A", "A", "A", "A"); }, "Error: Wrong tile number : 201"},
    {"tile 0", [](auto& d, auto&) { d.tile(0, "A", "A", "A", "A", "A", "A"); }, "Error: Wrong tile number : 0"},
    {"tile twice", [](auto& d, auto&) { d.tile(1, "A", "A", "A", "A", "A", "A"); },
     "Error: Tile number already defined : 1"},
    {"tile of five names", [](auto& d, auto&) { d.raw("%2=A,A,A,A,A"); },
     "Error: Very Few parameters in tile number 2"},
    {"stretched floor", [](auto& d, auto&) { d.tile(2, "A", "A!", "A", "A", "A", "A"); },
     "Error: ERROR: You couldn't use the property '!' for floors - Tile 2"},
    {"tile of an unknown bitmap", [](auto& d, auto&) { d.tile(2, "A", "A", "A", "nope", "A", "A"); },
     "Error: Bitmap name don't exist : NOPE"},
    {"sprite 299", [](auto& d, auto&) { d.sprite(299, "S", 1, 1, 0); }, "Error: Wrong sprite number : 299"},
    {"sprite twice", [](auto& d, auto&) { d.sprite(3, "S", 1, 1, 0); }, "Error: Sprite number already defined : 3"},
    {"sprite of eleven parameters", [](auto& d, auto&) { d.raw("&4=S,1,1,0,1,2,3,4,5,6,7"); },
     "Error: Very Few parameters in sprite number 4"},
    {"sprite of an unknown bitmap", [](auto& d, auto&) { d.sprite(4, "T", 1, 1, 0); },
     "Error: Sprite Bitmap name don't exist : T"},
    {"wall before a floor",
     [](auto& d, auto&) {
       // Starts from an empty text, since base() already has a floor line. The message names W:
       // the wall is refused although a floor follows it.
       d = assets::def_text{};
       d.setting('d', 32).setting('e', 32).setting('f', 256).wall("W", "a.pcx").floor("A", "a.pcx");
     },
     "Error: Bitmap lines out of order ('#' lines, then '$' lines, then '>' lines) : W"},
    {"floor after an animation", [](auto& d, auto&) { d.tile_animation("T", {{"A", 1}}).floor("B", "a.pcx"); },
     "Error: Bitmap lines out of order ('#' lines, then '$' lines, then '>' lines) : B"},
    {"bitmap name of 40 characters", [](auto& d, auto&) { d.sprite_bitmap(std::string(40, 'N'), "a.pcx"); },
     "Error: Name too long (at most 39 characters)"},
    {"bitmap name twice", [](auto& d, auto&) { d.floor("a", "a.pcx"); }, "Error: Bitmap name already exist : A"},
    {"sprite bitmap name twice", [](auto& d, auto&) { d.sprite_bitmap("s", "a.pcx"); },
     "Error: Sprite Bitmap name already exist : S"},
    {"bitmap before the atlas settings",
     [](auto& d, auto&) {
       d = assets::def_text{};
       // 'f' comes after the floor, so the atlas is needed while one of its sizes is still unset.
       d.setting('d', 32).setting('e', 32).floor("A", "a.pcx").setting('f', 256);
     },
     "Error: ERROR FATAL!!!"},
    {"world of 0 columns", [](auto& d, auto&) { d.setting('a', 0); }, "Error: Wrong size of the world : 10 x 0"},
    {"world of 100000 rows", [](auto& d, auto&) { d.setting('b', 100000); },
     "Error: Wrong size of the world : 100000 x 10"},
    {"cell size 0", [](auto& d, auto&) { d.setting('c', 0); }, "Error: Wrong cell size : 0"},
    {"floor size 48",
     [](auto& d, auto&) {
       // A new text again: after the floor in base() the atlas exists, and a change of 'd' would
       // be refused with a different message.
       d = assets::def_text{};
       d.setting('d', 48).setting('e', 32).setting('f', 256).floor("A", "a.pcx");
     },
     "Error: Wrong sizes for the tile atlas : 48 32 256"},
    {"wall height 0",
     [](auto& d, auto&) {
       d = assets::def_text{};
       // The width and height of the floors are good here; the 0 for the walls is enough to refuse
       // all three.
       d.setting('d', 32).setting('e', 32).setting('f', 0).floor("A", "a.pcx");
     },
     "Error: Wrong sizes for the tile atlas : 32 32 0"},
    {"atlas size changed after the atlas", [](auto& d, auto&) { d.setting('d', 64).floor("B", "a.pcx"); },
     "Error: The sizes of the tile atlas cannot change once it exists : @d64"},
    {"picture series without a delay", [](auto& d, auto&) { d.raw("]BALL=BAL,3"); },
     "Error: Parameters missing in super animated bitmap BALL"},
    {"picture series of 150 pictures", [](auto& d, auto&) { d.picture_series("BALL", "BAL", 150, 1); },
     "Error: Too many pictures in super animated bitmap BALL"},
    {"picture series of a long name", [](auto& d, auto&) { d.picture_series(std::string(38, 'B'), "BAL", 2, 1); },
     "Error: Name too long (at most 37 characters) in super animated bitmap"},
    {"picture series of no pictures", [](auto& d, auto&) { d.picture_series("BALL", "BAL", 0, 1); },
     "Error: An animated bitmap should have at least 1 frame! -> BALL"},
    {"animation of NULL", [](auto& d, auto&) { d.tile_animation("T", {{"NULL", 1}}); },
     "Error: Bitmap doesn't exist NULL"},
    {"sprite animation of an unknown frame", [](auto& d, auto&) { d.sprite_animation("T", {{"S", 1}, {"x", 1}}); },
     "Error: Sprite Bitmap doesn't exist X"},
    {"animation without a delay", [](auto& d, auto&) { d.raw("<T=S,1,S"); },
     "Error: Delay Parameter missing in animated bitmap T"},
    {"background without its vertical scale", [](auto& d, auto&) { d.raw("@j a.pcx,150"); },
     "Error: Parameter missing in Background (ver)\n"},
    {"background scaled to 5000 percent", [](auto& d, auto&) { d.background("a.pcx", 5000, 150); },
     "Error: Scale for background is too big -> 5000 150"},
    {"picture cut short",
     [](auto& d, auto&) {
       d.sprite_bitmap("CUT", "cut.pcx");
       // The good picture exists by now, as the test writes it before it calls this. Dropping 769
       // bytes takes off the palette block, and two more bytes cut into the picture data.
       assets::write_file("cut.pcx", cut(temp_dir::read("a.pcx"), 769 + 2));
     },
     "Error: The picture file is cut short : cut.pcx", 1},
    {"picture of a huge height and no data",
     [](auto& d, auto&) {
       d.sprite_bitmap("BIG", "big.pcx");
       // The header promises 30001 x 30001 pixels, about 900 million, while a single run of one
       // pixel follows. The file has to be refused for its missing data.
       assets::write_file("big.pcx", header_picture(30000, 30000, 30002) + "\xC1\x01");
     },
     "Error: The picture file is cut short : big.pcx", 1},
    {"picture lines shorter than its width",
     [](auto& d, auto&) {
       d.sprite_bitmap("THIN", "thin.pcx");
       // A width of 7 + 1 = 8 with 4 bytes to a line. The 800 bytes after the header keep the file
       // from being too short, so the mismatch itself is reported.
       assets::write_file("thin.pcx", header_picture(7, 0, 4) + std::string(800, '\x01'));
     },
     "Error: Wrong picture size in the file : thin.pcx", 1},
    {"picture of negative width",
     [](auto& d, auto&) {
       d.sprite_bitmap("NEG", "neg.pcx");
       // The width comes to -5 + 1 = -4; here too there is enough data for the size to be the one
       // complaint.
       assets::write_file("neg.pcx", header_picture(-5, 0, 4) + std::string(800, '\x01'));
     },
     "Error: Wrong picture size in the file : neg.pcx", 1},
    {"picture of half a header",
     [](auto& d, auto&) {
       d.sprite_bitmap("HALF", "half.pcx");
       // 60 bytes where the header alone needs 128.
       assets::write_file("half.pcx", std::string(60, '\0'));
     },
     "Error: The picture file is too short : half.pcx", 1},
};

// Adds nothing to the engine fixture; it gives these tests a suite name of their own.
class damaged_files : public engine_test {};

TEST_F(damaged_files, AreRefusedWithTheirMessage) {
  for (const damaged& c : cases) {
    // All three files are written again for each case, so damage from one case does not reach the
    // next.
    write_picture("a.pcx", 32, 32, 1);
    assets::def_text d = base();
    std::string map = assets::map_bytes(good_map());
    // Runs before the two files are written. Picture cases write theirs inside this call and may
    // read a.pcx.
    c.damage(d, map);
    write("level\\t.def", d.text);
    write("level\\t.map", map);
    // The load ends the process on an error, so it runs in a child process and the loop goes on in
    // this one. The match is against the child's error output, where the box text follows "[box]
    // "; a message in the table may therefore stop short of the full text.
    EXPECT_EXIT(Load_Level("level\\t.def", "level\\t.map", 1), testing::ExitedWithCode(c.exit_code),
                testing::HasSubstr(std::string("[box] ") + c.message))
        << c.what;
  }
}

// Loads the undamaged files in this process. Were they refused themselves, the cases above would
// say nothing about the damage.
TEST_F(damaged_files, TheGoodFilesLoad) {
  write_picture("a.pcx", 32, 32, 1);
  write("level\\t.def", base().text);
  write("level\\t.map", assets::map_bytes(good_map()));
  ASSERT_EQ(Load_Level("level\\t.def", "level\\t.map", 1), 0);
  EXPECT_TRUE(plat::headless::boxes().empty());
  // The map's one object; entry 0 is not counted.
  EXPECT_EQ(level.object_count, 1);
}

}  // namespace
