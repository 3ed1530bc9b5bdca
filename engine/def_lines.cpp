// The definition file's line reader, the name lookups and the copy of a
// bitmap into its atlas slot.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/ko_io.h"
#include "engine/engine_error.h"
#include "engine/internal/archive_member.h"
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

// Definition files are read in blocks of this size.
constexpr size_t DEF_BLOCK_BYTES = 64 * 1024;

// Reads the next block, of a member no more than the line reader may read.
// False when nothing more is there.
bool refill(def_file& file) {
  size_t wanted = DEF_BLOCK_BYTES;
  if (file.left >= 0) wanted = static_cast<size_t>(std::min<int64_t>(int64_t(wanted), file.left));
  file.next = 0;
  file.end = wanted > 0 ? ko_io_fread(file.block.get(), 1, wanted, file.file) : 0;
  if (file.left >= 0) file.left -= int64_t(file.end);
  return file.end > 0;
}

// The next character, or EOF at the end of what the line reader may read.
inline int next_char(def_file& file) {
  if (file.next == file.end && !refill(file)) return EOF;
  return static_cast<unsigned char>(file.block[file.next++]);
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

bool open_def_file(const char* name, def_file& out) {
  out = {};
  out.file = ko_io_fopen(name, "rb");
  if (!out.file) return false;
  out.block = std::make_unique_for_overwrite<char[]>(DEF_BLOCK_BYTES);
  if (out.file->entry != 0) {
    const int64_t size = archive_member_size(out.file);
    out.left = size > 0 ? size - 1 : 0;
  }
  return true;
}

void close_def_file(def_file& file) {
  if (file.file) ko_io_fclose(file.file);
  file = {};
}

int read_def_line(def_file& file, char* buffer) {
  int32_t length = 0;  // characters read for the line, dropped ones counted
  int32_t stored = 0;
  for (;;) {
    const int c = next_char(file);
    if (c == EOF) {
      buffer[stored] = '\0';
      return length == 0 ? 1 : 0;
    }
    if (c == '\r') {
      next_char(file);  // the line feed goes with it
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
  if (rows <= 0 || columns <= 0) return 0;
  uint8_t has_colour0 = 0;
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* in = pixels + r * width;
    std::memcpy(atlas + offset + r * ATLAS_PITCH, in, static_cast<size_t>(columns));
    if (!has_colour0 && std::memchr(in, 0, static_cast<size_t>(columns))) has_colour0 = 1;
  }
  return has_colour0;
}
