// The engine's reader of 8-bit run-length encoded PCX pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct KO_FILE;

struct pcx_picture {
  int32_t height;   // rows
  int32_t width;    // columns
  uint8_t* pixels;  // height * width bytes, row after row; the caller owns them
};

// The bytes of an open picture file, taken from the file layer a block at a
// time and handed out one by one.
struct pcx_bytes {
  KO_FILE* file = nullptr;
  std::unique_ptr<uint8_t[]> block;
  size_t capacity = 0;  // bytes the block holds
  size_t next = 0;      // the next byte handed out
  size_t end = 0;       // bytes read into the block
  int64_t unread = -1;  // bytes of an archive member not yet read, by its size; -1 for a disk file
};

// Every caller passes 236, 10, 10: pixel values stay as stored.
void load_pcx(const char* file_name, int32_t colour_count, int32_t first_colour,
              int32_t destination_colour, pcx_picture* out);
// Bytes a line buffer holds beyond its line: the decoder writes each run with
// one store of the longest run (63 bytes) and lets the next codes overwrite
// what lies past the run.
constexpr int32_t PCX_LINE_SLACK = 63;

// Decodes one line of byte_count bytes into line, which holds byte_count +
// PCX_LINE_SLACK bytes. Returns 0 when the file ends first (the line is then
// incomplete and its bytes past the last whole code are unspecified).
int decode_pcx_line(uint8_t* line, pcx_bytes& bytes, int32_t byte_count, uint8_t colour_shift);
