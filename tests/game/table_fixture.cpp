/*
 * Loads fixture tables the way the game does, from files written just before. SetUp starts the
 * core and the recorded game and makes an empty map; a test adds objects to the map, and load
 * writes the engine files and the level text and then calls table_load. TearDown works backwards
 * and ends with the core.
 */
#include "tests/game/table_fixture.h"

#include <cstdio>

#include "engine/engine_state.h"
#include "engine/internal/transp_state.h"
#include "engine/map.h"
#include "engine/transp.h"
#include "engine/world.h"
#include "game/game_state.h"
#include "game/table.h"
#include "platform/headless/headless.h"
#include "tests/support/engine_hook_recorder.h"
#include "tests/support/game_hook_recorder.h"

void table_test::SetUp() {
  ko_core_start(&core_setup_);
  start_recorded_game();
  map = empty_table_map();
}

void table_test::TearDown() {
  table_unload();
  // A test may end without having loaded a level, so both are freed only if present.
  if (level.tiles) free_level();
  if (transp.transp_count) free_transparency_tables();
  game_reset_state();
  ko_core_stop();
}

void table_test::use_archive(const char* name) {
  // The archive's name is part of the setup given to ko_core_start, so the core is stopped and
  // started again.
  ko_core_stop();
  std::snprintf(archive_name_, sizeof archive_name_, "%s", name);
  core_setup_.io.archive_name = archive_name_;
  ko_core_start(&core_setup_);
}

level_text_file table_test::level_header(const std::string& name) { return standard_level(name); }

int table_test::add_object(int16_t kind, double x, double y, double z) {
  return add_map_object(map, kind, x, y, z);
}

void table_test::write_engine_files(const std::string& name) {
  // The leading :: picks the free function; the member of the same name would hide it.
  ASSERT_TRUE(::write_engine_files(name, def, map));
}

void table_test::load(const level_text_file& level, const std::string& name) {
  write_engine_files(name);
  ASSERT_TRUE(write_level_file(name, level));
  std::string file = "level\\" + name + ".txt";
  table_load(file.c_str(), 319, 199);
}

std::vector<std::string> table_test::boxes() {
  std::vector<std::string> out;
  for (const auto& b : plat::headless::boxes()) out.push_back(b.caption + "|" + b.text);
  return out;
}

int table_test::count_boxes(const std::string& text) {
  // An entry is compared whole, so the text passed in must have the form "caption|text".
  int n = 0;
  for (const std::string& b : boxes())
    if (b == text) ++n;
  return n;
}
