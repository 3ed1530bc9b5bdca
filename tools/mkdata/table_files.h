// A table's files made from its description: the floor, wall and sprite
// pictures, the definition file, the map file and one level file per
// variant, all below tables\<name>\ and level\.
#pragma once

#include <string>
#include <vector>

#include "tools/mkdata/table_desc.h"

namespace mkdata {

// The level files of the variants: level\<name>1.txt, ...
std::vector<std::string> table_level_files(const table_desc& t);
std::string table_definition_file(const table_desc& t);  // tables\<name>\<name>.def
std::string table_map_file(const table_desc& t);         // tables\<name>\<name>.map

// Writes every file of the table; false with the reason in `error`.
bool write_table(const table_desc& t, std::string& error);

// The tables this tool knows, read from their descriptions.
constexpr const char* HAUNTHALL_DESCRIPTION = MKDATA_SOURCE_DIR "/tables/haunthall.txt";
bool write_tables();

}  // namespace mkdata
