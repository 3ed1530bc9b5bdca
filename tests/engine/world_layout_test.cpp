/*
 * Checks the byte layouts of world cells and map objects, and the start values of the settings.
 * Each record is written into a buffer one byte too long and prefilled with 0xEE, compared with
 * bytes worked out by hand, then read back. The hand-made bytes matter because a writer and reader
 * sharing the same mistake would still agree with each other.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/engine_state.h"
#include "engine/internal/world_layout.h"
#include "engine/world.h"

namespace {

TEST(WorldLayout, CellIsTwentyTwoLittleEndianBytes) {
  world_cell cell{};
  cell.tile = 0x0102;
  cell.reserved_a = 7;
  cell.reserved_b = 8;
  for (int k = 0; k < 4; ++k) {
    // Negative values check the sign: -2 is 0xFFFE and is stored as FE FF.
    cell.up[k] = static_cast<int16_t>(-1 - k);
    cell.down[k] = static_cast<int16_t>(0x0300 + k);
  }
  cell.light_a = 3;
  cell.light_b = 15;
  uint8_t bytes[WORLD_CELL_BYTES + 1];
  std::memset(bytes, 0xEE, sizeof bytes);
  write_world_cell(cell, bytes);
  const uint8_t expect[WORLD_CELL_BYTES] = {0x02, 0x01, 7,    8,    0xFF, 0xFF, 0xFE, 0xFF,
                                            0xFD, 0xFF, 0xFC, 0xFF, 0x00, 0x03, 0x01, 0x03,
                                            0x02, 0x03, 0x03, 0x03, 3,    15};
  EXPECT_EQ(0, std::memcmp(bytes, expect, WORLD_CELL_BYTES));
  EXPECT_EQ(0xEE, bytes[WORLD_CELL_BYTES]);  // nothing written past the record

  world_cell back{};
  read_world_cell(bytes, &back);
  // Every field was set to a nonzero value, so one that the reader skipped would still be zero in
  // back and differ.
  EXPECT_EQ(0, std::memcmp(&back, &cell, sizeof cell));
}

TEST(WorldLayout, ObjectIsFiftyNinePackedBytes) {
  map_object o{};
  o.sprite = 40;
  o.bitmap = -1;
  o.height = 12;
  // Two different bytes, so swapped byte order shows at offsets 6 and 7.
  o.width = 0x1234;
  o.linked_width = 6;
  o.draw_mode = 2;
  o.mirror_x = 1;
  o.mirror_y = 0;
  for (int k = 0; k < 8; ++k) o.values[k] = static_cast<int16_t>(k * 100);
  // These three numbers are exact in binary, so the checks after reading can use plain equality.
  o.x = 1.5;
  o.y = -2.0;
  o.z = 100.25;
  o.linked_column = NOT_LINKED;
  o.linked_row = 9;
  o.light_a = 1;
  o.light_b = 14;
  std::vector<uint8_t> bytes(MAP_OBJECT_BYTES + 1, 0xEE);
  write_map_object(o, bytes.data());
  EXPECT_EQ(40, bytes[0]);
  EXPECT_EQ(0xFF, bytes[2]);
  EXPECT_EQ(0x34, bytes[6]);
  EXPECT_EQ(0x12, bytes[7]);
  EXPECT_EQ(2, bytes[10]);
  EXPECT_EQ(1, bytes[11]);
  EXPECT_EQ(100, bytes[15]);  // values[1] low byte at 13 + 2
  // 1.5 is 0x3FF8000000000000: its top byte is the last of the eight.
  EXPECT_EQ(0x00, bytes[29]);
  // x starts at the odd offset 29, right after the eight values at 13 to 28, so no padding aligns
  // the doubles.
  EXPECT_EQ(0xF8, bytes[35]);
  EXPECT_EQ(0x3F, bytes[36]);
  EXPECT_EQ(0xC0, bytes[44]);  // -2.0
  EXPECT_EQ(static_cast<uint8_t>(NOT_LINKED & 0xFF), bytes[53]);
  EXPECT_EQ(9, bytes[55]);
  EXPECT_EQ(1, bytes[57]);
  EXPECT_EQ(14, bytes[58]);
  EXPECT_EQ(0xEE, bytes[MAP_OBJECT_BYTES]);

  map_object back{};
  read_map_object(bytes.data(), &back);
  EXPECT_EQ(back.sprite, o.sprite);
  EXPECT_EQ(back.width, o.width);
  EXPECT_EQ(back.values[7], 700);
  EXPECT_EQ(back.x, 1.5);
  EXPECT_EQ(back.y, -2.0);
  EXPECT_EQ(back.z, 100.25);
  EXPECT_EQ(back.linked_column, NOT_LINKED);
  EXPECT_EQ(back.light_b, 14);
}

TEST(WorldSettings, DefaultsOfTheFirstLevel) {
  // Moved off their defaults first, so the checks on these two fields pass only if the reset
  // really writes them.
  settings.world_columns = 7;
  settings.perspective_distance = 1;
  engine_reset_state();
  EXPECT_EQ(settings.world_columns, 100);
  EXPECT_EQ(settings.world_rows, 100);
  EXPECT_EQ(settings.cell_size, 12);
  EXPECT_EQ(settings.floor_size, 32);
  EXPECT_EQ(settings.wall_width, 32);
  EXPECT_EQ(settings.wall_height, 256);
  EXPECT_EQ(settings.perspective_distance, 100);
  EXPECT_EQ(settings.background_hscale, 150);
  EXPECT_EQ(settings.background_vscale, 150);
}

}  // namespace
