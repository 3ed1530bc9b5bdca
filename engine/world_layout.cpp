/*
 * Converts map cells and map objects between in-memory structs and little-endian byte records, one
 * byte at a time, so host byte order and alignment do not matter. The record functions place each
 * field at a fixed offset through the small get and put helpers. A cell takes 22 bytes and an
 * object 59; no length is checked, so the caller must supply a buffer that large. Each read and
 * write pair must keep the same offsets.
 */
#include "engine/internal/world_layout.h"

#include <cstring>

// The bytes join as a non-negative int, and the cast restores the sign: FF FF gives 65535, then
// -1.
int16_t get_i16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

int32_t get_i32(const uint8_t* p) {
  // Widening to unsigned before shifting keeps a top byte of 0x80 or more from overflowing a
  // signed int.
  uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  return static_cast<int32_t>(v);
}

void put_i16(uint8_t* p, int16_t v) {
  uint16_t u = static_cast<uint16_t>(v);
  p[0] = u & 0xFF;
  p[1] = u >> 8;
}

void put_i32(uint8_t* p, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = (u >> (8 * i)) & 0xFF;
}

namespace {

double get_f64(const uint8_t* p) {
  uint64_t bits = 0;
  // Starting at p[7] leaves p[0] in the lowest eight bits, the mirror of the loop in put_f64.
  for (int i = 7; i >= 0; --i) bits = bits << 8 | p[i];
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

void put_f64(uint8_t* p, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) p[i] = (bits >> (8 * i)) & 0xFF;
}

}  // namespace

void read_world_cell(const uint8_t* b, world_cell* cell) {
  cell->tile = get_i16(b);
  cell->reserved_a = b[2];
  cell->reserved_b = b[3];
  for (int k = 0; k < 4; ++k) cell->up[k] = get_i16(b + 4 + 2 * k);
  for (int k = 0; k < 4; ++k) cell->down[k] = get_i16(b + 12 + 2 * k);
  cell->light_a = b[20];
  cell->light_b = b[21];
}

void write_world_cell(const world_cell& cell, uint8_t* b) {
  put_i16(b, cell.tile);
  b[2] = cell.reserved_a;
  b[3] = cell.reserved_b;
  for (int k = 0; k < 4; ++k) put_i16(b + 4 + 2 * k, cell.up[k]);
  for (int k = 0; k < 4; ++k) put_i16(b + 12 + 2 * k, cell.down[k]);
  b[20] = cell.light_a;
  b[21] = cell.light_b;
}

void read_map_object(const uint8_t* b, map_object* o) {
  o->sprite = get_i16(b);
  o->bitmap = get_i16(b + 2);
  o->height = get_i16(b + 4);
  o->width = get_i16(b + 6);
  o->linked_width = get_i16(b + 8);
  o->draw_mode = b[10];
  o->mirror_x = b[11];
  o->mirror_y = b[12];
  // The three single bytes before this put the values at odd offsets, 13 to 28, with the doubles
  // following unaligned at 29.
  for (int k = 0; k < 8; ++k) o->values[k] = get_i16(b + 13 + 2 * k);
  o->x = get_f64(b + 29);
  o->y = get_f64(b + 37);
  o->z = get_f64(b + 45);
  o->linked_column = get_i16(b + 53);
  o->linked_row = get_i16(b + 55);
  o->light_a = b[57];
  o->light_b = b[58];
}

void write_map_object(const map_object& o, uint8_t* b) {
  put_i16(b, o.sprite);
  put_i16(b + 2, o.bitmap);
  put_i16(b + 4, o.height);
  put_i16(b + 6, o.width);
  put_i16(b + 8, o.linked_width);
  b[10] = o.draw_mode;
  b[11] = o.mirror_x;
  b[12] = o.mirror_y;
  for (int k = 0; k < 8; ++k) put_i16(b + 13 + 2 * k, o.values[k]);
  put_f64(b + 29, o.x);
  put_f64(b + 37, o.y);
  put_f64(b + 45, o.z);
  put_i16(b + 53, o.linked_column);
  put_i16(b + 55, o.linked_row);
  b[57] = o.light_a;
  b[58] = o.light_b;
}
