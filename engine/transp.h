// The transparency and light tables of data\transp.tab. Entry src * 256 + dst
// of table k is colour src drawn over colour dst with blend k; table 4 is the
// light table, row a * 16 + b for light a and light b. The tables themselves
// are in engine/internal/transp_state.h.
#pragma once

#include <cstdint>

constexpr int MAX_TRANSP_TABLES = 20;
constexpr int TRANSP_TABLE_BYTES = 65536;
constexpr int LIGHT_TABLE = 4;

void load_transparency_tables(const char* file_name);
void free_transparency_tables();
