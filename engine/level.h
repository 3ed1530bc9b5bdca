// Loading a level: the definition file (settings, bitmaps, animations, tiles,
// sprites, moving cells, animated objects), the tile atlas, then the map.
#pragma once

#include <cstdint>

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

// 1 at the end of the file when no character was read for the line, else 0.
// The buffer holds DEF_LINE_BUFFER bytes; a longer line ends the process.
int read_def_line(KO_FILE* file, char* buffer);
uint8_t copy_bitmap_to_atlas(int32_t height, int32_t width, const uint8_t* pixels,
                             uint8_t* atlas, int32_t offset, int32_t slot_width,
                             int32_t slot_height);
void str_upper(char* s);
