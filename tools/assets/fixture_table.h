// The files of a small table for tests and benchmarks, made by code: the engine's definition file
// (standard sprites for every kind plus the caller's lines), the map file,
// the pictures they name, data\transp.tab and the level file's text.
#pragma once

#include <string>

#include "tools/assets/def_text.h"
#include "tools/assets/map_file.h"

// The text of a section/key file, written section by section.
struct level_text_file {
  std::string text;
  level_text_file& section(const std::string& name);
  level_text_file& key(const std::string& name, const std::string& value);
  level_text_file& key(const std::string& name, long value);
};

// A world of 30 columns by 40 rows and no objects yet.
assets::map_description empty_table_map();
// Adds a map object of kind `kind` at (x, y, z); its sprite shows the 20 x 10
// pixel bitmap SPR at 40 x 20 world units. Returns the object number.
int add_map_object(assets::map_description& map, int16_t kind, double x, double y, double z);
// The [Level] section naming level\<name>.def and .map, the sounds and texts,
// the borders 10..300 by 5..400 and a ball radius of 3.
level_text_file standard_level(const std::string& name);
// Writes level\<name>.def, level\<name>.map, the pictures and transp.tab.
bool write_engine_files(const std::string& name, const assets::def_text& extra,
                        const assets::map_description& map);
bool write_level_file(const std::string& name, const level_text_file& level);
