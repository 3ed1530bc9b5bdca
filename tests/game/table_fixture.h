// A scratch directory with the core modules started and a table made by
// code: the level file as text, the engine's definition and map files and
// pictures through the asset writers, and data\transp.tab.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ko_core.h"
#include "tests/support/temp_dir.h"
#include "tools/assets/def_text.h"
#include "tools/assets/fixture_table.h"
#include "tools/assets/map_file.h"

class table_test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The [Level] section and the borders of a plain table; sections follow.
  static level_text_file level_header(const std::string& name = "t");
  // A map object of kind `kind` standing at (x, y, z); its sprite shows
  // the 20 x 10 pixel bitmap SPR at 40 x 20 world units.
  int add_object(int16_t kind, double x, double y, double z);
  // Writes level\<name>.txt and the engine files it names, then loads it.
  void load(const level_text_file& level, const std::string& name = "t");
  void write_engine_files(const std::string& name);
  // Starts the core modules again, the file layer now reading that archive.
  void use_archive(const char* name);

  static std::vector<std::string> boxes();
  static int count_boxes(const std::string& text);

  assets::def_text def;           // the lines beyond the standard ones
  assets::map_description map;    // objects and cells
  temp_dir dir;

 private:
  KO_CORE_SETUP core_setup_;
  char archive_name_[55] = "";
};
