// Loading a level: the definition file (settings, bitmaps, animations, tiles,
// sprites, moving cells, animated objects), the tile atlas, then the map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct KO_FILE;

constexpr int DEF_LINE_BUFFER = 11000;
constexpr int DEF_LINE_MAX = 9999;

// 0 when loaded, 1 when the definition file cannot be opened; other failures
// end the process.
uint8_t Load_Level(const char* definition_file, const char* map_file, uint8_t make_animated_objects);

// Name lookups: -1 for "NULL", -10 when missing. The caller's string is not
// changed.
int32_t find_bitmap(const char* name);
int32_t find_sprite_bitmap(const char* name);
int32_t find_sprite_animation(const char* name);

// An open definition file, read a block at a time for its line reader.
struct def_file {
  KO_FILE* file = nullptr;
  std::unique_ptr<char[]> block;
  size_t next = 0;  // the next character handed out
  size_t end = 0;   // characters read into the block
  // Characters of an archive member still to be read, or -1 for a disk file
  // (read to its end). A member's end test is true as soon as its last byte
  // is read, so that byte is never part of a line.
  int64_t left = -1;
};

// Opens the file through the file layer; false when it cannot be opened.
bool open_def_file(const char* name, def_file& out);
// Closes the file if it is open.
void close_def_file(def_file& file);
// 1 at the end of the file when no character was read for the line, else 0.
// The buffer holds DEF_LINE_BUFFER bytes; a longer line ends the process.
int read_def_line(def_file& file, char* buffer);
uint8_t copy_bitmap_to_atlas(int32_t height, int32_t width, const uint8_t* pixels,
                             uint8_t* atlas, int32_t offset, int32_t slot_width,
                             int32_t slot_height);
void str_upper(char* s);
