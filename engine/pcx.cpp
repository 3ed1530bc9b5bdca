#include "engine/pcx.h"

#include <cstdio>
#include <cstring>

#include "core/ko_io.h"
#include "core/ko_mem.h"
#include "engine/engine_error.h"
#include "engine/internal/world_layout.h"

namespace {

constexpr int PCX_HEADER_BYTES = 128;
// Pictures larger than this in either direction do not fit the engine's
// 16-bit bitmap sizes.
constexpr int32_t PCX_MAX_SIDE = 32767;

[[noreturn]] void refuse(KO_FILE* file, const char* message, const char* file_name) {
  ko_io_fclose(file);
  engine_fatal(1, "%s%s", message, file_name);
}

int64_t bytes_left(KO_FILE* file) {
  const long here = ko_io_ftell(file);
  if (here < 0 || ko_io_fseek(file, 0, SEEK_END) != 0) return 0;
  const long end = ko_io_ftell(file);
  ko_io_fseek(file, here, SEEK_SET);
  return end - here;
}

}  // namespace

int decode_pcx_line(uint8_t* line, KO_FILE* file, int32_t byte_count, uint8_t colour_shift) {
  int32_t written = 0;
  while (written < byte_count) {
    int b = ko_io_fgetc(file);
    if (b == EOF) return 0;
    int32_t run = 1;
    if (b >= 192) {
      run = b & 63;
      b = ko_io_fgetc(file);
      if (b == EOF) return 0;
    }
    const uint8_t value = static_cast<uint8_t>(b + colour_shift);
    // A run that passes the end of the line is cut there.
    if (run > byte_count - written) run = byte_count - written;
    std::memset(line + written, value, static_cast<size_t>(run));
    written += run;
  }
  return 1;
}

void load_pcx(const char* file_name, int32_t colour_count, int32_t first_colour,
              int32_t destination_colour, pcx_picture* out) {
  (void)colour_count;  // the palette at the end of the file is not used
  KO_FILE* file = ko_io_fopen(file_name, "rb");
  if (!file) engine_fatal(1, "Cant open the file : %s", file_name);

  uint8_t header[PCX_HEADER_BYTES];
  if (ko_io_fread(header, 1, PCX_HEADER_BYTES, file) != PCX_HEADER_BYTES) {
    refuse(file, "The picture file is too short : ", file_name);
  }
  const int32_t width = get_i16(header + 8) - get_i16(header + 4) + 1;
  const int32_t height = get_i16(header + 10) - get_i16(header + 6) + 1;
  const int32_t bytes_per_line = static_cast<uint16_t>(get_i16(header + 66));
  if (width < 1 || height < 1 || width > PCX_MAX_SIDE || height > PCX_MAX_SIDE ||
      bytes_per_line < width) {
    refuse(file, "Wrong picture size in the file : ", file_name);
  }
  // Each encoded byte gives at most 63 pixels of a line: a file too short for
  // the lines its header promises is refused before its block is taken.
  if (bytes_left(file) < int64_t(height) * ((bytes_per_line + 62) / 63)) {
    refuse(file, "The picture file is cut short : ", file_name);
  }

  auto* pixels = static_cast<uint8_t*>(alloc_tagged(height * width, "pcx data in load pcx file"));
  if (!pixels) {
    ko_io_fclose(file);
    engine_fatal(1, "Not enough memory for loading the file : %s", file_name);
  }
  auto* line = static_cast<uint8_t*>(alloc_tagged(bytes_per_line, "buffer in cargar pcx"));
  if (!line) engine_fatal(0, "Not enough memory for buffer_aux");

  const auto shift = static_cast<uint8_t>(destination_colour - first_colour);
  for (int32_t row = 0; row < height; ++row) {
    if (!decode_pcx_line(line, file, bytes_per_line, shift)) {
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
