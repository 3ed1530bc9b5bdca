// The tile engine's definition files, map files and data\transp.tab. The
// definition target provides a.pcx (32 x 32), B00.PCX and B01.PCX (8 x 8);
// the map target a definition of an 8 x 6 world with tiles 1 and 2,
// sprites 0 and 1, and an animated object of sprite 1.
#include <functional>

#include "tests/fuzz/seeds/seeds.h"
#include "tools/assets/def_text.h"
#include "tools/assets/map_file.h"
#include "tools/assets/transp_tab.h"

namespace {

// Every kind of line, each as the reader accepts it; the damaged
// definitions add their faults to it.
assets::def_text good_definition() {
  assets::def_text d;
  d.raw("; a comment, then a blank line").raw("");
  d.setting('a', 8).setting('b', 6).setting('c', 12).setting('d', 32).setting('e', 32);
  d.setting('f', 256).setting('g', 3).setting('h', 4).setting('i', 200);
  d.background("a.pcx", 150, 120);
  // Names come before their use: BLINK takes the floors A and A2, and the tiles take W and BLINK.
  // A floor also stands ahead of the wall, the order that the case wall-before-floor turns round.
  d.floor("A", "a.pcx").floor("A2", "a.pcx").wall("W", "a.pcx");
  d.tile_animation("BLINK", {{"A", 3}, {"A2", 7}}, true);
  d.sprite_bitmap("S", "a.pcx").picture_series("B", "B", 2, 5, true);
  // B00 has no line of its own: it and B01 carry the names of the two pictures of the series B
  // above, B00.PCX and B01.PCX.
  d.sprite_animation("SPIN", {{"S", 2}, {"B00", 3}});
  d.tile(1, "A", "A2", "W", "W!", "NULL", "W").tile(2, "BLINK", "NULL", "NULL", "NULL", "NULL", "NULL");
  d.sprite(0, "S", 4, 4, 0).sprite(1, "B01", 8, 6, 0, {1, 2, 3, 4, 5, 6, 7, 8});
  d.moving_cell(2, 3, 1, 20, 10, 1, {{0, 1, 1}, {12, 2, 3}});
  d.animated_object(0, {{1, 2, 3, 4, 5}, {10, 0, 10, 2, 0}});
  return d;
}

// Starts a definition from nothing, for faults that lines added after the good ones cannot show,
// such as a wall ahead of the first floor. The given setting is written last, so atlas_first('d',
// 48) holds d twice, first 32 and then 48.
assets::def_text atlas_first(char setting, int32_t value) {
  assets::def_text d;
  d.setting('d', 32).setting('e', 32).setting('f', 256).setting(setting, value);
  return d;
}

// A damage function either adds lines to the good definition, whose own lines then come first, or
// assigns a whole new one, as wall-before-floor and empty do.
void definition_seeds() {
  const struct {
    const char* name;
    std::function<void(assets::def_text&)> damage;
  } cases[] = {
      {"every-line-kind", [](auto&) {}},
      {"tile-201", [](auto& d) { d.tile(201, "A", "A", "A", "A", "A", "A"); }},
      {"tile-twice", [](auto& d) { d.tile(1, "A", "A", "A", "A", "A", "A"); }},
      {"tile-of-five-names", [](auto& d) { d.raw("%3=A,A,A,A,A"); }},
      {"tile-of-unknown-bitmap", [](auto& d) { d.tile(3, "A", "A", "A", "nope", "A", "A"); }},
      {"floor-stretched", [](auto& d) { d.tile(3, "A", "A!", "A", "A", "A", "A"); }},
      {"sprite-299", [](auto& d) { d.sprite(299, "S", 1, 1, 0); }},
      {"sprite-of-eleven-values", [](auto& d) { d.raw("&4=S,1,1,0,1,2,3,4,5,6,7"); }},
      {"sprite-of-unknown-bitmap", [](auto& d) { d.sprite(4, "T", 1, 1, 0); }},
      {"wall-before-floor", [](auto& d) { d = atlas_first('a', 10).wall("W", "a.pcx").floor("A", "a.pcx"); }},
      {"floor-after-animation", [](auto& d) { d.tile_animation("T", {{"A", 1}}).floor("B", "a.pcx"); }},
      {"name-of-40-characters", [](auto& d) { d.sprite_bitmap(std::string(40, 'N'), "a.pcx"); }},
      {"picture-missing", [](auto& d) { d.floor("M", "missing.pcx"); }},
      {"world-of-0-columns", [](auto& d) { d.setting('a', 0); }},
      {"world-of-100000-rows", [](auto& d) { d.setting('b', 100000); }},
      {"atlas-floor-48", [](auto& d) { d = atlas_first('d', 48).floor("A", "a.pcx"); }},
      {"atlas-size-changed", [](auto& d) { d.setting('d', 64).floor("B", "a.pcx"); }},
      {"moving-cell-outside", [](auto& d) { d.moving_cell(6, 2, 1, 5, 0, 0, {{0, 1, 1}, {5, 1, 1}}); }},
      {"moving-cell-one-keyframe", [](auto& d) { d.moving_cell(1, 2, 1, 5, 0, 0, {{0, 1, 1}}); }},
      {"moving-cell-no-delay", [](auto& d) { d.raw("*3,4=1,5,0,0,1,2,3,4,5"); }},
      {"moving-cells-201",
       [](auto& d) {
         // The good definition already has one moving cell, so the text holds 202 of them.
         for (int i = 0; i < 201; ++i) d.moving_cell(1, 1, 1, 5, 0, 0, {{0, 1, 1}, {5, 1, 1}});
       }},
      {"animated-object-no-waypoints", [](auto& d) { d.raw("+0="); }},
      {"animated-object-of-sprite-299", [](auto& d) { d.animated_object(299, {{1, 1, 1, 1, 1}}); }},
      {"picture-series-of-150", [](auto& d) { d.picture_series("BALL", "BAL", 150, 1); }},
      {"animation-of-unknown-frame", [](auto& d) { d.sprite_animation("T", {{"S", 1}, {"x", 1}}); }},
      {"background-scale-5000", [](auto& d) { d.background("a.pcx", 5000, 150); }},
      {"settings-without-values", [](auto& d) { d.raw("@a").raw("@").raw("@j a.pcx"); }},
      {"background-without-file", [](auto& d) { d.raw("@j"); }},
      {"empty", [](auto& d) { d = {}; }},
  };
  for (const auto& c : cases) {
    assets::def_text d = good_definition();
    c.damage(d);
    seed("fuzz_engine_definition", c.name, d.text);
  }
}

// Describes 6 rows of 8 columns, 48 cells, with the tiles 0, 1 and 2 in turn, so cell 5 has tile 2
// and cell 9 tile 0. A new description already holds record 0, so the two objects pushed here are
// objects[1] and objects[2]; the changes in map_seeds rely on those indexes.
assets::map_description good_map() {
  assets::map_description m;
  m.rows = 6;
  m.columns = 8;
  m.cells.resize(48);
  for (size_t i = 0; i < m.cells.size(); ++i) m.cells[i].tile = static_cast<int16_t>(i % 3);
  m.cells[9].up[0] = 40;
  m.cells[9].down[2] = -8;
  m.cells[10].light_a = 9;
  assets::map_object_record o;
  o.x = 30;
  o.z = 40;
  m.objects.push_back(o);
  // The first object was copied into the vector, so what follows alters just the second, which
  // keeps x 30 and z 40.
  o.sprite = 1;
  o.mirror_x = 1;
  o.light_b = 200;
  m.objects.push_back(o);
  return m;
}

// The current layout starts with the magic, the cell size and the count of
// objects beyond record 0.
constexpr size_t MAP_COUNT = 6;

// Faults that a description can express are made before map_bytes writes it; counts that disagree
// with the objects and files that stop early are made from the finished bytes of the good map.
void map_seeds() {
  const std::string good = assets::map_bytes(good_map());
  const struct {
    const char* name;
    std::function<void(assets::map_description&)> change;
  } changes[] = {
      {"good", [](auto&) {}},
      {"old-layout", [](auto& m) { m.old_layout = true; }},
      {"saved-with-cell-size-24", [](auto& m) { m.cell_size = 24; }},
      {"cell-size-0", [](auto& m) { m.cell_size = 0; }},
      {"world-larger", [](auto& m) { m.rows = 7, m.columns = 9, m.cells.resize(63); }},
      {"world-smaller", [](auto& m) { m.rows = 5, m.columns = 3, m.cells.resize(15); }},
      {"rows-negative", [](auto& m) { m.rows = -3; }},
      {"tile-undefined", [](auto& m) { m.cells[5].tile = 3; }},
      {"tile-201", [](auto& m) { m.cells[47].tile = 201; }},
      {"tile-negative", [](auto& m) { m.cells[0].tile = -1; }},
      {"sprite-undefined", [](auto& m) { m.objects[1].sprite = 5; }},
      {"sprite-400", [](auto& m) { m.objects[2].sprite = 400; }},
      {"sprite-negative", [](auto& m) { m.objects[2].sprite = -2; }},
      {"no-objects", [](auto& m) { m.objects.resize(1); }},
  };
  for (const auto& c : changes) {
    assets::map_description m = good_map();
    c.change(m);
    seed("fuzz_engine_map", c.name, assets::map_bytes(m));
  }
  // The good map has two objects beyond record 0, so none of these counts fits the bytes that
  // follow. 0xFFFB reads as -5 in a signed 16-bit field.
  const struct {
    const char* name;
    uint16_t count;
  } counts[] = {{"object-count-999", 999}, {"object-count-32767", 32767}, {"object-count-negative", 0xFFFB}};
  for (const auto& c : counts) {
    std::string bytes = good;
    patch_u16(bytes, MAP_COUNT, c.count);
    seed("fuzz_engine_map", c.name, bytes);
  }
  // Two bytes and nothing more, 0xFFFB with the low byte first, or -5; they stand where the
  // current layout has its magic.
  seed("fuzz_engine_map", "old-layout-count-negative", "\xFB\xFF");
  // Keeps 88 bytes: 6 ahead of the count, 2 of the count and 80 of what follows it.
  seed("fuzz_engine_map", "cut-in-objects", good.substr(0, MAP_COUNT + 2 + 80));
  seed("fuzz_engine_map", "cut-in-cells", cut(good, 1));
  seed("fuzz_engine_map", "magic-only", good.substr(0, 2));
  seed("fuzz_engine_map", "empty", "");
}

void transp_seeds() {
  // Blends by the mean, rounded down: 200 and 101 give 150.
  const auto lighter = assets::make_transp_table([](int src, int dst) { return (src + dst) / 2; });
  const std::string one = assets::transp_tab_bytes({lighter});
  // The length is given because the literal "\0" would make an empty string.
  seed("fuzz_engine_transp", "no-tables", std::string(1, '\0'));
  seed("fuzz_engine_transp", "one-table", one);
  seed("fuzz_engine_transp", "table-cut", one.substr(0, 1000));
  // 0x15 is 21 and replaces the count byte of the one-table file; at most 100 of its other bytes
  // follow.
  seed("fuzz_engine_transp", "count-21", "\x15" + one.substr(1, 100));
  seed("fuzz_engine_transp", "empty", "");
}

}  // namespace

void engine_seeds() {
  definition_seeds();
  map_seeds();
  transp_seeds();
}
