// The definition file's line reader, the name lookups and the copy of a
// bitmap into its atlas slot.
#include <cstdio>
#include <cstring>

#include "core/ko_io.h"
#include "engine/engine_error.h"
#include "engine/level.h"
#include "engine/world.h"

namespace {

// Upper-cases a name into out (BITMAP_NAME_SIZE bytes). False when the name
// cannot fit a name field, so that no stored name can equal it.
bool upper_name(const char* name, char* out) {
  const size_t length = std::strlen(name);
  if (length >= BITMAP_NAME_SIZE) return false;
  std::memcpy(out, name, length + 1);
  str_upper(out);
  return true;
}

template <typename Entry>
int32_t find_name(const char* name, const Entry* table, int32_t count) {
  char wanted[BITMAP_NAME_SIZE];
  if (!upper_name(name, wanted)) return BITMAP_NOT_FOUND;
  if (std::strcmp(wanted, "NULL") == 0) return NO_BITMAP;
  for (int32_t i = 0; i < count; ++i) {
    if (std::strcmp(table[i].name, wanted) == 0) return i;
  }
  return BITMAP_NOT_FOUND;
}

}  // namespace

void str_upper(char* s) {
  for (; *s; ++s) {
    if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 'a' + 'A');
  }
}

int32_t find_bitmap(const char* name) {
  return find_name(name, level.bitmap_index, level.bitmap_count);
}

int32_t find_sprite_bitmap(const char* name) {
  return find_name(name, level.sprite_bitmaps, level.sprite_bitmap_count);
}

int32_t find_sprite_animation(const char* name) {
  const int32_t n = find_sprite_bitmap(name);
  return n < 0 ? -1 : level.sprite_bitmaps[n].animation;
}

int read_def_line(KO_FILE* file, char* buffer) {
  int32_t length = 0;  // characters read for the line, dropped ones counted
  int32_t stored = 0;
  for (;;) {
    const int c = ko_io_fgetc(file);
    if (ko_io_feof(file)) {
      buffer[stored] = '\0';
      return length == 0 ? 1 : 0;
    }
    if (c == '\r') {
      ko_io_fgetc(file);  // the line feed goes with it
      break;
    }
    if (++length > DEF_LINE_MAX) engine_fatal(0, "ERROR : Line is too long! ( maximun 9999 )");
    if (c >= 32) buffer[stored++] = static_cast<char>(c);
  }
  buffer[stored] = '\0';
  return 0;
}

uint8_t copy_bitmap_to_atlas(int32_t height, int32_t width, const uint8_t* pixels,
                             uint8_t* atlas, int32_t offset, int32_t slot_width,
                             int32_t slot_height) {
  const int32_t rows = height < slot_height ? height : slot_height;
  const int32_t columns = width < slot_width ? width : slot_width;
  uint8_t has_colour0 = 0;
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* in = pixels + r * width;
    uint8_t* out = atlas + offset + r * ATLAS_PITCH;
    for (int32_t c = 0; c < columns; ++c) {
      if (in[c] == 0) has_colour0 = 1;
      out[c] = in[c];
    }
  }
  return has_colour0;
}
