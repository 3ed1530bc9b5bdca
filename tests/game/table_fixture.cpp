#include "table_fixture.h"

#include "bytes.h"
#include "engine_hooks.h"
#include "engine_pcx.h"
#include "game_hooks.h"
#include "headless.h"
#include "map.h"
#include "play_sandbox.h"
#include "table.h"
#include "transp.h"
#include "transp_tab.h"
#include "world.h"

level_text_file& level_text_file::section(const std::string& name) {
  text += "[" + name + "]\r\n";
  return *this;
}
level_text_file& level_text_file::key(const std::string& name, const std::string& value) {
  text += name + "=" + value + "\r\n";
  return *this;
}
level_text_file& level_text_file::key(const std::string& name, long value) {
  return key(name, std::to_string(value));
}

namespace {

void write_picture(const std::string& name, int32_t width, int32_t height, uint8_t colour) {
  assets::engine_pcx_picture p;
  p.width = width;
  p.height = height;
  p.pixels.assign(static_cast<size_t>(width) * height, colour);
  ASSERT_TRUE(assets::write_file(name, assets::engine_pcx_bytes(p)));
}

// Sprites for every kind an object may have, and the ball's.
void standard_definitions(assets::def_text& d) {
  d.setting('a', 30).setting('b', 40).setting('c', 12);
  d.setting('d', 32).setting('e', 32).setting('f', 256);
  for (int f = 0; f < 4; ++f) d.floor("F" + std::to_string(f), "pics\\floor.pcx");
  for (int t = 1; t <= 4; ++t) d.tile(t, "F" + std::to_string(t - 1), "NULL", "NULL", "NULL", "NULL", "NULL");
  d.sprite_bitmap("SPR", "pics\\spr.pcx");
  d.sprite_bitmap("BALL", "pics\\ball.pcx");
  d.sprite(1, "BALL", 6, 6, 0);
  for (int k = 2; k <= 298; ++k) d.sprite(k, "SPR", 20, 40, 0);
}

}  // namespace

void table_test::SetUp() {
  ko_error_init(&error_setup_);
  ko_list_init(&list_setup_);
  ko_mem_init(&mem_setup_);
  ko_io_init(&io_setup_);
  plat::headless::reset_boxes();
  engine_reset_close_requests();
  reset_world_settings();
  game_state_clear();
  map.rows = 40;
  map.columns = 30;
  map.cells.assign(40 * 30, assets::map_cell_record{});
}

void table_test::TearDown() {
  table_unload();
  table_loaded = false;
  if (tiles) free_level();
  if (transp_count) free_transparency_tables();
  game_state_clear();
  ko_io_deinit();
  ko_mem_deinit();
  ko_list_deinit();
  ko_error_deinit();
}

level_text_file table_test::level_header(const std::string& name) {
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
  l.section("Ball").key("Radius", "3.0");
  return l;
}

int table_test::add_object(int16_t kind, double x, double y, double z) {
  assets::map_object_record o;
  o.sprite = kind;
  o.x = x;
  o.y = y;
  o.z = z;
  map.objects.push_back(o);
  return static_cast<int>(map.objects.size()) - 1;
}

void table_test::write_engine_files(const std::string& name) {
  write_picture("pics\\floor.pcx", 32, 32, 3);
  write_picture("pics\\spr.pcx", 20, 10, 5);
  write_picture("pics\\ball.pcx", 4, 4, 7);
  assets::def_text d;
  standard_definitions(d);
  d.text += def.text;
  ASSERT_TRUE(assets::write_file("level\\" + name + ".def", d.text));
  ASSERT_TRUE(assets::write_file("level\\" + name + ".map", assets::map_bytes(map)));
  std::vector<assets::transp_table> tables(5, assets::make_transp_table([](int s, int) { return s; }));
  ASSERT_TRUE(assets::write_file("data\\transp.tab", assets::transp_tab_bytes(tables)));
}

void table_test::load(const level_text_file& level, const std::string& name) {
  write_engine_files(name);
  ASSERT_TRUE(assets::write_file("level\\" + name + ".txt", level.text));
  std::string file = "level\\" + name + ".txt";
  table_load(file.c_str(), 319, 199);
}

std::vector<std::string> table_test::boxes() {
  std::vector<std::string> out;
  for (const std::string& line : game_hook_log())
    if (line.rfind("msgbox ", 0) == 0) out.push_back(line.substr(7));
  return out;
}

int table_test::count_boxes(const std::string& text) {
  int n = 0;
  for (const std::string& b : boxes())
    if (b == text) ++n;
  return n;
}
