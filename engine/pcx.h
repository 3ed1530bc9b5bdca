// The engine's reader of 8-bit run-length encoded PCX pictures.
#pragma once

#include <cstdint>

struct KO_FILE;

struct pcx_picture {
  int32_t height;   // rows
  int32_t width;    // columns
  uint8_t* pixels;  // height * width bytes, row after row; the caller owns them
};

// Every caller passes 236, 10, 10: pixel values stay as stored.
void load_pcx(const char* file_name, int32_t colour_count, int32_t first_colour,
              int32_t destination_colour, pcx_picture* out);
// Decodes one line of byte_count bytes. Returns 0 when the file ends first
// (the rest of the line is left as it is).
int decode_pcx_line(uint8_t* line, KO_FILE* file, int32_t byte_count, uint8_t colour_shift);
