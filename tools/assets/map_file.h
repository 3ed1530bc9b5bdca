// Writer of the tile engine's map files, in the current layout (magic -1100
// and the cell size) or the old one: objects of 59 bytes, cells of 22 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

struct map_object_record {
  int16_t sprite = 0;
  double x = 0, y = 0, z = 0;
  uint8_t mirror_x = 0, mirror_y = 0;
  uint8_t light_a = 0, light_b = 15;
  // The fields the editor saves but the loader rewrites.
  int16_t bitmap = 0, height = 0, width = 0, linked_width = 0;
  uint8_t draw_mode = 0;
  int16_t values[8] = {};
  int16_t linked_column = -9999, linked_row = 0;
};

struct map_cell_record {
  int16_t tile = 0;
  uint8_t reserved_a = 0, reserved_b = 0;
  int16_t up[4] = {};
  int16_t down[4] = {};
  uint8_t light_a = 0, light_b = 15;
};

struct map_description {
  bool old_layout = false;
  int32_t cell_size = 12;
  // Record 0 is saved but never used; the highest object number is size() - 1.
  std::vector<map_object_record> objects{map_object_record{}};
  int16_t rows = 0, columns = 0;
  std::vector<map_cell_record> cells;  // rows * columns, row after row
};

void put_map_object(std::string& out, const map_object_record& o);
void put_map_cell(std::string& out, const map_cell_record& c);
std::string map_bytes(const map_description& map);

}  // namespace assets
