/*
 * Loads the blend and light tables into one shared record and releases them again. The file holds
 * a count byte followed by that many tables of 65536 bytes. A load ends by checking the current
 * level against the new count, and bad input ends in engine_fatal.
 */
#include "engine/transp.h"

#include "core/ko_io.h"
#include "engine/engine_error.h"
#include "engine/internal/transp_state.h"
#include "engine/world.h"

transp_state transp;

namespace {

[[noreturn]] void refuse_file(KO_FILE* file, const char* message, const char* file_name) {
  ko_io_fclose(file);
  engine_fatal(0, "%s%s", message, file_name);
}

// Every blend number and draw mode of the loaded level must name a table
// that exists, since the rasterisers look them up without checking.
void check_level_blends() {
  // Blend n uses table n - 1, so n may equal the count: with 5 tables, 5 is accepted and 6
  // refused. Tables that are null, as when no level is loaded, are skipped.
  if (level.bitmap_index) {
    for (int32_t i = 0; i < level.bitmap_count; ++i) {
      if (level.bitmap_index[i].blend > transp.transp_count) {
        engine_fatal(0, "No transparency table %d for the bitmap %s", level.bitmap_index[i].blend,
                     level.bitmap_index[i].name);
      }
    }
  }
  if (level.sprites) {
    for (int32_t s = 0; s < SPRITE_TABLE_SIZE; ++s) {
      if (level.sprites[s].defined && level.sprites[s].draw_mode > transp.transp_count) {
        engine_fatal(0, "No transparency table %d for the sprite number %d",
                     level.sprites[s].draw_mode, s);
      }
    }
  }
}

}  // namespace

void load_transparency_tables(const char* file_name) {
  KO_FILE* file = ko_io_fopen(file_name, "rb");
  if (!file) engine_fatal(0, "Cant open transparency table : %s", file_name);
  // Cleared first, so it stays null when the file has too few tables to include the light table.
  transp.full_light_row = nullptr;
  uint8_t count = 0;
  if (ko_io_fread(&count, 1, 1, file) != 1) refuse_file(file, "Transparency table is empty : ", file_name);
  if (count > MAX_TRANSP_TABLES) refuse_file(file, "Too many tables in transparency table : ", file_name);
  transp.transp_count = count;
  for (int k = 0; k < count; ++k) {
    transp.transp_tables[k] = static_cast<uint8_t*>(
        alloc_tagged(TRANSP_TABLE_BYTES, "1 tabla trans in load transparency tables"));
    if (!transp.transp_tables[k]) engine_fatal(0, "Not enough memory for transparency tables");
    if (ko_io_fread(transp.transp_tables[k], 1, TRANSP_TABLE_BYTES, file) != TRANSP_TABLE_BYTES) {
      refuse_file(file, "Transparency table is cut short : ", file_name);
    }
  }
  ko_io_fclose(file);
  // Row 15 is light a 0 with light b 15, full light, and starts at byte 3840.
  if (count > LIGHT_TABLE) transp.full_light_row = transp.transp_tables[LIGHT_TABLE] + 15 * 256;
  check_level_blends();
}

void free_transparency_tables() {
  for (int k = 0; k < transp.transp_count; ++k) free_checked(transp.transp_tables[k]);
  // Resetting the count along with the pointers makes a second call do nothing.
  transp = {};
}
