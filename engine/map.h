// Map files (the objects and cells the level editor placed), the level reset
// and the release of a level's tables.
#pragma once

#include <cstdint>

#include "engine/world.h"

constexpr int16_t MAP_MAGIC = -1100;

// A step of Load_Level: fills objects, object_count and world.
void read_map(const char* file_name);
void reset_level_state();
void free_level();
// Writes a map in the current layout: rows * columns as given in the header,
// world_rows * world_columns cells from the cells given.
void save_map(const char* file_name, const world_cell* cells, int16_t rows, int16_t columns,
              const map_object* objs, int16_t count);
