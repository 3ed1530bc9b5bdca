/*
 * Reads a map in file order (optional header, object records, world size, cells) into the level
 * tables, and also resets, frees and saves those tables. The open file sits in one shared reader,
 * so the small read helpers take no file argument and an error can close it before ending the
 * process. Settings, tile definitions and the tables themselves must be ready before read_map
 * runs, because cells are checked against the tiles and clipped to the configured world. save_map
 * writes the layout that read_map recognises by MAP_MAGIC.
 */
#include "engine/map.h"

#include <cstdio>
#include <string>

#include "core/ko_io.h"
#include "engine/background.h"
#include "engine/engine_error.h"
#include "engine/internal/private_state.h"
#include "engine/internal/world_layout.h"
#include "platform/plat.h"

namespace {

constexpr uint32_t MAP_PAUSE_MS = 3000;

// The map file being read and its name, for the messages.
struct reader_state {
  KO_FILE* map_file = nullptr;
  const char* map_name = "";
};
reader_state reader;

[[noreturn]] void refuse_map(const char* message) {
  ko_io_fclose(reader.map_file);
  engine_fatal(0, "%s%s", message, reader.map_name);
}

// A short read ends the process here, so callers use the buffer without checking a result.
void read_bytes(uint8_t* out, size_t count) {
  if (ko_io_fread(out, 1, count, reader.map_file) != count)
    refuse_map("The map file is cut short : ");
}

int16_t read_i16() {
  uint8_t b[2];
  read_bytes(b, 2);
  return get_i16(b);
}

int32_t read_i32() {
  uint8_t b[4];
  read_bytes(b, 4);
  return get_i32(b);
}

// The range test comes first so that a number from the file cannot index outside the tile table.
// Tile 0 fails here, which is why read_cells lets 0 through before asking.
bool tile_defined(int32_t tile) {
  return tile >= 1 && tile <= MAX_TILE_NUMBER && level.tiles[tile].defined;
}

// last is the highest object index, not a count: 4 means five records, 0 to 4, and 0 still means
// one.
void read_objects(int16_t last, bool current_layout, int32_t saved_cell_size) {
  // Object 999 is the screen sprites' scratch object; the table ends there.
  if (last < 0 || last >= OBJECT_TABLE_SIZE) {
    ko_io_fclose(reader.map_file);
    engine_fatal(0, "Wrong number of objects in the map : %d", last);
  }
  level.object_count = last;
  uint8_t record[MAP_OBJECT_BYTES];
  for (int32_t n = 0; n <= last; ++n) {
    read_bytes(record, MAP_OBJECT_BYTES);
    read_map_object(record, &level.objects[n]);
  }
  // The old layout stores no cell size, so saved_cell_size is 0 and must not reach the divisions
  // below.
  if (!current_layout) return;
  // Keep objects on the same cells when the map was saved with another size.
  for (int32_t n = 0; n <= last; ++n) {
    // An x of 640 saved with cells of 64 becomes 1280 when cells are now 128: column 10 both
    // times.
    level.objects[n].x = level.objects[n].x * settings.cell_size / saved_cell_size;
    level.objects[n].z = level.objects[n].z * settings.cell_size / saved_cell_size;
  }
}

void read_cells() {
  const int16_t rows = read_i16();
  const int16_t columns = read_i16();
  if (rows < 0 || columns < 0) {
    ko_io_fclose(reader.map_file);
    engine_fatal(0, "Wrong size of the world in the map : %d x %d", rows, columns);
  }
  if (rows != settings.world_rows || columns != settings.world_columns) {
    engine_console("WARNING!. Height or Size of the world\nhas changed.\n");
    engine_pause(MAP_PAUSE_MS);
  }
  // Surplus rows can stay unread because nothing is read after the cells. Surplus columns must
  // still be read, or the next row would start in the wrong place.
  const int32_t rows_read = rows < settings.world_rows ? rows : settings.world_rows;
  uint8_t record[WORLD_CELL_BYTES];
  for (int32_t r = 0; r < rows_read; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      read_bytes(record, WORLD_CELL_BYTES);
      world_cell cell;
      read_world_cell(record, &cell);
      if (cell.tile != 0 && !tile_defined(cell.tile)) {
        ko_io_fclose(reader.map_file);
        engine_fatal(0, "A tile number used in the map is not defined in the def file! -> %d",
                     cell.tile);
      }
      // The stride is the configured width, not the file's: with world_columns 100, row 2 column 5
      // is stored at 205.
      if (c < settings.world_columns) level.world[r * settings.world_columns + c] = cell;
    }
  }
}

}  // namespace

// A map that cannot be opened is not fatal: the call pauses and returns with object_count 0 and
// the world cells untouched.
void read_map(const char* file_name) {
  reader.map_file = ko_io_fopen(file_name, "rb");
  if (!reader.map_file) {
    level.object_count = 0;
    engine_pause(MAP_PAUSE_MS);
    return;
  }
  reader.map_name = file_name;
  // The first number is either MAP_MAGIC or, in the old layout, the last object index. The magic
  // is negative, so it cannot be mistaken for a valid index.
  const int16_t first = read_i16();
  const bool current_layout = first == MAP_MAGIC;
  int32_t saved_cell_size = 0;
  if (current_layout) {
    saved_cell_size = read_i32();
    if (saved_cell_size <= 0) {
      ko_io_fclose(reader.map_file);
      engine_fatal(0, "Wrong cell size in the map : %d", saved_cell_size);
    }
  } else {
    engine_console("Reading a map saved in the OLD format...\n");
    engine_pause(MAP_PAUSE_MS);
  }
  const int16_t last = current_layout ? read_i16() : first;
  read_objects(last, current_layout, saved_cell_size);
  read_cells();
  ko_io_fclose(reader.map_file);
  reader.map_file = nullptr;
}

// Uses the counts and world size already set, so the tables must be allocated first. The -1 in
// private_bitmap is what asign_animation_to_object tests to see that an object has no private
// entries yet.
void reset_level_state() {
  for (int32_t i = 0; i < level.animated_bitmap_count; ++i) {
    level.animated_bitmap_index[i].active = 1;
    level.animated_bitmap_index[i].repeats = -1;
  }
  const int32_t cells = settings.world_rows * settings.world_columns;
  for (int32_t i = 0; i < cells; ++i) {
    level.world[i] = world_cell{};
    level.world[i].light_b = LIGHT_FULL_B;
    level.tiles_obj[i].count = 0;
  }
  for (int32_t n = 0; n < OBJECT_TABLE_SIZE; ++n) level.Object_EStuff[n].private_bitmap = -1;
}

namespace {

// Takes the pointer by reference so that the level's own field becomes null, not a local copy.
template <typename T>
void release(T*& block) {
  free_checked(block);
  block = nullptr;
}

}  // namespace

// Pixels go before the sprite_bitmaps table, since that table holds the only pointers used here to
// reach them.
void free_level() {
  release(level.tiles_obj);
  release(level.world);
  if (level.sprite_bitmaps) {
    for (int32_t i = 0; i < level.sprite_bitmap_count; ++i) {
      // Private entries made by asign_animation_to_object share another entry's pixels and have
      // owns_pixels 0; releasing those too would free the same block twice.
      if (level.sprite_bitmaps[i].owns_pixels) release(level.sprite_bitmaps[i].pixels);
    }
  }
  free_background();
  if (level.tile_buffer) release(level.tile_buffer);
  level.tile_buffer_size = 0;
  release(level.Ani_Objects_Index);
  release(level.mov_cell_index);
  release(level.animated_bitmap_index);
  release(level.sprite_bitmaps);
  release(level.bitmap_index);
  release(level.Object_EStuff);
  release(level.objects);
  release(level.sprites);
  release(level.tiles);
}

// count is the index of the last object, as in read_objects, so objs must hold count + 1 entries.
void save_map(const char* file_name, const world_cell* cells, int16_t rows, int16_t columns,
              const map_object* objs, int16_t count) {
  std::string path;
  FILE* out = nullptr;
  if (plat::resolve_path(file_name, path)) out = std::fopen(path.c_str(), "wb");
  if (!out) engine_fatal(0, "Cant create map file!");
  // One buffer serves the header, the objects and the cells, so MAP_OBJECT_BYTES must not be
  // smaller than 8 or WORLD_CELL_BYTES.
  uint8_t b[MAP_OBJECT_BYTES];
  put_i16(b, MAP_MAGIC);
  put_i32(b + 2, settings.cell_size);
  put_i16(b + 6, count);
  std::fwrite(b, 1, 8, out);
  for (int32_t n = 0; n <= count; ++n) {
    write_map_object(objs[n], b);
    std::fwrite(b, 1, MAP_OBJECT_BYTES, out);
  }
  put_i16(b, rows);
  put_i16(b + 2, columns);
  std::fwrite(b, 1, 4, out);
  const int32_t cell_total = settings.world_rows * settings.world_columns;
  for (int32_t i = 0; i < cell_total; ++i) {
    write_world_cell(cells[i], b);
    std::fwrite(b, 1, WORLD_CELL_BYTES, out);
  }
  std::fclose(out);
}

void map_reset_state() { reader = {}; }
