/*
 * Makes the smallest set of files a test table needs: pictures, definitions, map, transparency
 * tables and level text. A test starts from empty_table_map and standard_level, adds its own
 * objects, definitions and keys, and then calls write_engine_files and write_level_file. Both
 * writers need the name given to standard_level, because the level text refers to the definition
 * and map files by it. The music and sounds named there are not written here.
 */
#include "tools/assets/fixture_table.h"

#include "tools/assets/bytes.h"
#include "tools/assets/engine_pcx.h"
#include "tools/assets/transp_tab.h"

level_text_file& level_text_file::section(const std::string& name) {
  text += "[" + name + "]\r\n";
  return *this;
}
// Keys belong to the section opened last, so the order of calls matters.
level_text_file& level_text_file::key(const std::string& name, const std::string& value) {
  text += name + "=" + value + "\r\n";
  return *this;
}
level_text_file& level_text_file::key(const std::string& name, long value) {
  return key(name, std::to_string(value));
}

namespace {

// The palette stays empty, so the picture is one flat shade of the grey ramp.
bool write_picture(const std::string& name, int32_t width, int32_t height, uint8_t colour) {
  assets::engine_pcx_picture p;
  p.width = width;
  p.height = height;
  p.pixels.assign(static_cast<size_t>(width) * height, colour);
  return assets::write_file(name, assets::engine_pcx_bytes(p));
}

// Sprites for every kind an object may have, and the ball's.
void standard_definitions(assets::def_text& d) {
  d.setting('a', 30).setting('b', 40).setting('c', 12);
  d.setting('d', 32).setting('e', 32).setting('f', 256);
  for (int f = 0; f < 4; ++f) d.floor("F" + std::to_string(f), "pics\\floor.pcx");
  // Tile 1 uses F0 and tile 4 uses F3. The four floors share one picture, and the other faces are
  // "NULL".
  for (int t = 1; t <= 4; ++t)
    d.tile(t, "F" + std::to_string(t - 1), "NULL", "NULL", "NULL", "NULL", "NULL");
  d.sprite_bitmap("SPR", "pics\\spr.pcx");
  d.sprite_bitmap("BALL", "pics\\ball.pcx");
  d.sprite(1, "BALL", 6, 6, 0);
  // Object kinds are used directly as sprite numbers, so each number from 2 to 298 gets a
  // definition, all with the same bitmap. Number 1 is the ball.
  for (int k = 2; k <= 298; ++k) d.sprite(k, "SPR", 20, 40, 0);
}

}  // namespace

assets::map_description empty_table_map() {
  assets::map_description map;
  map.rows = 40;
  map.columns = 30;
  // One record per cell, 1200 in all; the count has to follow rows and columns if they change.
  map.cells.assign(40 * 30, assets::map_cell_record{});
  return map;
}

int add_map_object(assets::map_description& map, int16_t kind, double x, double y, double z) {
  assets::map_object_record o;
  o.sprite = kind;
  o.x = x;
  o.y = y;
  o.z = z;
  map.objects.push_back(o);
  // The index of the new object, which stays valid while objects are only appended.
  return static_cast<int>(map.objects.size()) - 1;
}

level_text_file standard_level(const std::string& name) {
  level_text_file l;
  l.section("Level")
      .key("Level_def", "level\\" + name + ".def")
      .key("Level_map", "level\\" + name + ".map")
      .key("Music", "music\\" + name + ".s3m")
      .key("Snd", "snd")
      .key("LoseSnd", "lose.wav")
      .key("TiltSnd", "tilt.wav")
      .key("LaunchSnd", "launch.wav")
      .key("LoseLCD", "Ball lost")
      .key("TiltLCD", "Tilt")
      .key("GameOverLCD", "Game over")
      .key("StartLCD", "Good luck");
  l.section("Borders")
      .key("Table_x_min", 10)
      .key("Table_x_max", 300)
      .key("Table_z_min", 5)
      .key("Table_z_max", 400);
  // Passed as text because the numeric overload takes whole numbers.
  l.section("Ball").key("Radius", "3.0");
  return l;
}

bool write_engine_files(const std::string& name, const assets::def_text& extra,
                        const assets::map_description& map) {
  assets::def_text d;
  standard_definitions(d);
  // The test's own lines come after the standard ones and so may refer to names defined there.
  d.text += extra.text;
  // Five equal tables whose function returns its first argument and ignores the second.
  std::vector<assets::transp_table> tables(5, assets::make_transp_table([](int s, int) { return s; }));
  // The chain stops at the first failure, and files written before it stay on disk.
  return write_picture("pics\\floor.pcx", 32, 32, 3) && write_picture("pics\\spr.pcx", 20, 10, 5) &&
         write_picture("pics\\ball.pcx", 4, 4, 7) &&
         assets::write_file("level\\" + name + ".def", d.text) &&
         assets::write_file("level\\" + name + ".map", assets::map_bytes(map)) &&
         assets::write_file("data\\transp.tab", assets::transp_tab_bytes(tables));
}

bool write_level_file(const std::string& name, const level_text_file& level) {
  return assets::write_file("level\\" + name + ".txt", level.text);
}
