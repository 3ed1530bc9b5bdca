#include "engine/transp.h"

#include "core/ko_io.h"
#include "engine/engine_error.h"
#include "engine/world.h"

uint8_t* transp_tables[MAX_TRANSP_TABLES];
uint8_t transp_count = 0;
uint8_t* full_light_row = nullptr;

namespace {

[[noreturn]] void refuse_file(KO_FILE* file, const char* message, const char* file_name) {
  ko_io_fclose(file);
  engine_fatal(0, "%s%s", message, file_name);
}

// Every blend number and draw mode of the loaded level must name a table
// that exists, since the rasterisers look them up without checking.
void check_level_blends() {
  if (bitmap_index) {
    for (int32_t i = 0; i < bitmap_count; ++i) {
      if (bitmap_index[i].blend > transp_count) {
        engine_fatal(0, "No transparency table %d for the bitmap %s", bitmap_index[i].blend,
                     bitmap_index[i].name);
      }
    }
  }
  if (sprites) {
    for (int32_t s = 0; s < SPRITE_TABLE_SIZE; ++s) {
      if (sprites[s].defined && sprites[s].draw_mode > transp_count) {
        engine_fatal(0, "No transparency table %d for the sprite number %d", sprites[s].draw_mode, s);
      }
    }
  }
}

}  // namespace

void load_transparency_tables(const char* file_name) {
  KO_FILE* file = ko_io_fopen(file_name, "rb");
  if (!file) engine_fatal(0, "Cant open transparency table : %s", file_name);
  full_light_row = nullptr;
  uint8_t count = 0;
  if (ko_io_fread(&count, 1, 1, file) != 1) refuse_file(file, "Transparency table is empty : ", file_name);
  if (count > MAX_TRANSP_TABLES) refuse_file(file, "Too many tables in transparency table : ", file_name);
  transp_count = count;
  for (int k = 0; k < count; ++k) {
    transp_tables[k] = static_cast<uint8_t*>(
        alloc_tagged(TRANSP_TABLE_BYTES, "1 tabla trans in load transparency tables"));
    if (!transp_tables[k]) engine_fatal(0, "Not enough memory for transparency tables");
    if (ko_io_fread(transp_tables[k], 1, TRANSP_TABLE_BYTES, file) != TRANSP_TABLE_BYTES) {
      refuse_file(file, "Transparency table is cut short : ", file_name);
    }
  }
  ko_io_fclose(file);
  if (count > LIGHT_TABLE) full_light_row = transp_tables[LIGHT_TABLE] + 15 * 256;
  check_level_blends();
}

void free_transparency_tables() {
  for (int k = 0; k < transp_count; ++k) {
    free_checked(transp_tables[k]);
    transp_tables[k] = nullptr;
  }
  transp_count = 0;
  full_light_row = nullptr;
}
