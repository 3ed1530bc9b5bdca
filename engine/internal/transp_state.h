// The tables read from data\transp.tab, for the engine's drawers; from a
// read to the next free.
#pragma once

#include <cstdint>

#include "engine/transp.h"

struct transp_state {
  uint8_t* transp_tables[MAX_TRANSP_TABLES] = {};
  uint8_t transp_count = 0;
  uint8_t* full_light_row = nullptr;  // row 15 of table 4; null with fewer than 5 tables
};
extern transp_state transp;
