/*
 * Builds a map in memory field by field, so struct padding and member order never reach the file.
 * The order of the put calls is the file layout: header, objects, then cells.
 */
#include "tools/assets/map_file.h"

#include <cstring>

#include "tools/assets/bytes.h"

namespace assets {

namespace {

void put_i16(std::string& out, int16_t v) { put_u16(out, static_cast<uint16_t>(v)); }

// The bit pattern goes out as two 32-bit halves, the low half first.
void put_f64(std::string& out, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  put_u32(out, static_cast<uint32_t>(bits));
  put_u32(out, static_cast<uint32_t>(bits >> 32));
}

}  // namespace

void put_map_object(std::string& out, const map_object_record& o) {
  put_i16(out, o.sprite);
  put_i16(out, o.bitmap);
  put_i16(out, o.height);
  put_i16(out, o.width);
  put_i16(out, o.linked_width);
  put_u8(out, o.draw_mode);
  put_u8(out, o.mirror_x);
  put_u8(out, o.mirror_y);
  for (int16_t v : o.values) put_i16(out, v);
  put_f64(out, o.x);
  put_f64(out, o.y);
  put_f64(out, o.z);
  put_i16(out, o.linked_column);
  put_i16(out, o.linked_row);
  put_u8(out, o.light_a);
  put_u8(out, o.light_b);
}

void put_map_cell(std::string& out, const map_cell_record& c) {
  put_i16(out, c.tile);
  put_u8(out, c.reserved_a);
  put_u8(out, c.reserved_b);
  for (int16_t h : c.up) put_i16(out, h);
  for (int16_t h : c.down) put_i16(out, h);
  put_u8(out, c.light_a);
  put_u8(out, c.light_b);
}

std::string map_bytes(const map_description& map) {
  std::string out;
  if (!map.old_layout) {
    put_i16(out, -1100);
    put_u32(out, static_cast<uint32_t>(map.cell_size));
  }
  // This is the highest object number, not the count: with record 0 alone it is 0.
  put_i16(out, static_cast<int16_t>(map.objects.size() - 1));
  for (const map_object_record& o : map.objects) put_map_object(out, o);
  put_i16(out, map.rows);
  put_i16(out, map.columns);
  // The caller must supply rows * columns cells, as the number is not checked here.
  for (const map_cell_record& c : map.cells) put_map_cell(out, c);
  return out;
}

}  // namespace assets
