// The fixed byte layouts of the records that map files store: world_cell
// (22 bytes) and map_object (59 bytes), packed and little-endian, doubles in
// IEEE 754 binary64. Read and written field by field.
#pragma once

#include <cstdint>

#include "engine/world.h"

constexpr int WORLD_CELL_BYTES = 22;
constexpr int MAP_OBJECT_BYTES = 59;

void read_world_cell(const uint8_t* bytes, world_cell* cell);
void write_world_cell(const world_cell& cell, uint8_t* bytes);
void read_map_object(const uint8_t* bytes, map_object* object);
void write_map_object(const map_object& object, uint8_t* bytes);

// Little-endian fields, shared by the engine's file readers.
int16_t get_i16(const uint8_t* p);
int32_t get_i32(const uint8_t* p);
void put_i16(uint8_t* p, int16_t v);
void put_i32(uint8_t* p, int32_t v);
