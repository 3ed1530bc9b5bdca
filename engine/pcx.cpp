#include "engine/pcx.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/ko_io.h"
#include "core/ko_mem.h"
#include "engine/engine_error.h"
#include "engine/internal/archive_member.h"
#include "engine/internal/world_layout.h"

namespace {

constexpr int PCX_HEADER_BYTES = 128;
// Pictures larger than this in either direction do not fit the engine's
// 16-bit bitmap sizes.
constexpr int32_t PCX_MAX_SIDE = 32767;
// The first read block: a table's pictures fit it, so that each is read with
// one call of the file layer.
constexpr size_t PCX_BLOCK_BYTES = 64 * 1024;
// A member's block is cut to its size, but not below this.
constexpr int64_t PCX_MIN_BLOCK_BYTES = 4096;

[[noreturn]] void refuse(KO_FILE* file, const char* message, const char* file_name) {
  ko_io_fclose(file);
  engine_fatal(1, "%s%s", message, file_name);
}

// The reader of an open file; size is a member's size, or -1 for a disk file
// (whose size is what reading it gives).
pcx_bytes open_bytes(KO_FILE* file, int64_t size) {
  pcx_bytes in;
  in.file = file;
  in.capacity = PCX_BLOCK_BYTES;
  if (file->entry != 0) in.capacity = size_t(std::clamp(size, PCX_MIN_BLOCK_BYTES, int64_t(PCX_BLOCK_BYTES)));
  in.block = std::make_unique_for_overwrite<uint8_t[]>(in.capacity);
  in.unread = size;
  return in;
}

// Reads into the rest of the block: no more of a member than its size holds
// while any is left; once it is all read, on past its end, as reading a
// member byte by byte does. The number of bytes read.
size_t read_more(pcx_bytes& in) {
  size_t wanted = in.capacity - in.end;
  if (in.unread > 0) wanted = static_cast<size_t>(std::min<int64_t>(int64_t(wanted), in.unread));
  const size_t got = ko_io_fread(in.block.get() + in.end, 1, wanted, in.file);
  in.end += got;
  if (in.unread > 0) in.unread -= int64_t(got);
  return got;
}

// Makes the block hold at least count bytes from the next one on, growing it
// when they do not fit; false when the file ends first.
bool hold(pcx_bytes& in, size_t count) {
  while (in.end - in.next < count) {
    if (in.end == in.capacity) {
      const size_t capacity = std::max(in.capacity * 2, count);
      auto grown = std::make_unique_for_overwrite<uint8_t[]>(capacity);
      std::memcpy(grown.get(), in.block.get() + in.next, in.end - in.next);
      in.end -= in.next;
      in.next = 0;
      in.block = std::move(grown);
      in.capacity = capacity;
    }
    if (read_more(in) == 0) return false;
  }
  return true;
}

inline int next_byte(pcx_bytes& in) {
  if (in.next == in.end) {
    in.next = in.end = 0;
    if (read_more(in) == 0) return EOF;
  }
  return in.block[in.next++];
}

// Whether the file holds count bytes after the header: a member's reads are
// not cut at its end, so its size tells; a disk file's reads tell.
bool holds_after_header(pcx_bytes& in, int64_t member_bytes, int64_t count) {
  if (in.file->entry != 0) return member_bytes - PCX_HEADER_BYTES >= count;
  return hold(in, static_cast<size_t>(count));
}

// Decodes one code byte by byte, reading the next block when the code
// reaches past this one; colour values are shifted. False when the file
// ends first.
bool decode_code(uint8_t* line, pcx_bytes& in, int32_t& written, int32_t byte_count, uint8_t colour_shift) {
  int b = next_byte(in);
  if (b == EOF) return false;
  int32_t run = 1;
  if (b >= 192) {
    run = b & 63;
    b = next_byte(in);
    if (b == EOF) return false;
  }
  // A run that passes the end of the line is cut there.
  if (run > byte_count - written) run = byte_count - written;
  std::memset(line + written, static_cast<uint8_t>(b + colour_shift), static_cast<size_t>(run));
  written += run;
  return true;
}

// Decodes the codes that lie whole in the block, straight from it, and stops
// at the end of the line or where fewer than two bytes are left. A run is
// stored with one write of the longest run, into the line's slack when it
// passes its end; the codes after it write over the excess.
void decode_in_block(uint8_t* line, pcx_bytes& in, int32_t& written, int32_t byte_count, uint8_t colour_shift) {
  if (in.end < in.next + 2) return;
  const uint8_t* p = in.block.get() + in.next;
  const uint8_t* last = in.block.get() + in.end - 1;
  while (written < byte_count && p < last) {
    const uint8_t b = *p++;
    if (b < 192) {
      line[written++] = static_cast<uint8_t>(b + colour_shift);
      continue;
    }
    std::memset(line + written, static_cast<uint8_t>(*p++ + colour_shift), PCX_LINE_SLACK + 1);
    written += std::min<int32_t>(b & 63, byte_count - written);
  }
  in.next = static_cast<size_t>(p - in.block.get());
}

}  // namespace

int decode_pcx_line(uint8_t* line, pcx_bytes& bytes, int32_t byte_count, uint8_t colour_shift) {
  int32_t written = 0;
  while (written < byte_count) {
    decode_in_block(line, bytes, written, byte_count, colour_shift);
    if (written < byte_count && !decode_code(line, bytes, written, byte_count, colour_shift)) return 0;
  }
  return 1;
}

void load_pcx(const char* file_name, int32_t colour_count, int32_t first_colour,
              int32_t destination_colour, pcx_picture* out) {
  (void)colour_count;  // the palette at the end of the file is not used
  KO_FILE* file = ko_io_fopen(file_name, "rb");
  if (!file) engine_fatal(1, "Cant open the file : %s", file_name);

  const int64_t member_bytes = file->entry != 0 ? archive_member_size(file) : -1;
  pcx_bytes in = open_bytes(file, member_bytes);
  if (!hold(in, PCX_HEADER_BYTES)) refuse(file, "The picture file is too short : ", file_name);
  uint8_t header[PCX_HEADER_BYTES];
  std::memcpy(header, in.block.get() + in.next, PCX_HEADER_BYTES);
  in.next += PCX_HEADER_BYTES;
  const int32_t width = get_i16(header + 8) - get_i16(header + 4) + 1;
  const int32_t height = get_i16(header + 10) - get_i16(header + 6) + 1;
  const int32_t bytes_per_line = static_cast<uint16_t>(get_i16(header + 66));
  if (width < 1 || height < 1 || width > PCX_MAX_SIDE || height > PCX_MAX_SIDE ||
      bytes_per_line < width) {
    refuse(file, "Wrong picture size in the file : ", file_name);
  }
  // Each encoded byte gives at most 63 pixels of a line: a file too short for
  // the lines its header promises is refused before its block is taken.
  if (!holds_after_header(in, member_bytes, int64_t(height) * ((bytes_per_line + 62) / 63))) {
    refuse(file, "The picture file is cut short : ", file_name);
  }

  auto* pixels = static_cast<uint8_t*>(alloc_tagged(height * width, "pcx data in load pcx file"));
  if (!pixels) {
    ko_io_fclose(file);
    engine_fatal(1, "Not enough memory for loading the file : %s", file_name);
  }
  auto* line = static_cast<uint8_t*>(alloc_tagged(bytes_per_line + PCX_LINE_SLACK, "buffer in cargar pcx"));
  if (!line) engine_fatal(0, "Not enough memory for buffer_aux");

  const auto shift = static_cast<uint8_t>(destination_colour - first_colour);
  for (int32_t row = 0; row < height; ++row) {
    if (!decode_pcx_line(line, in, bytes_per_line, shift)) {
      refuse(file, "The picture file is cut short : ", file_name);
    }
    std::memcpy(pixels + row * width, line, static_cast<size_t>(width));
  }
  free_checked(line);
  ko_io_fclose(file);
  out->height = height;
  out->width = width;
  out->pixels = pixels;
}
