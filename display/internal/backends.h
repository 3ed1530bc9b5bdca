// Pixel-format back ends: the whole game draws 8-bit indexed pictures, and
// these operations put them into a locked surface of 8, 16, 24 or 32 bits per
// pixel. For 16, 24 and 32 bits a palette becomes a lookup table from colour
// index to surface pixel; for 8 bits the copy is a plain row copy and the
// palette is the device's hardware palette.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/plat.h"

// What a successful lock reports about a surface: where its pixels are, the
// bytes per row, and its size in pixels.
struct KO_SURFACE_DESC {
  uint8_t* bits;
  int32_t pitch;
  int32_t width;
  int32_t height;
};

// An 8-bit image to copy: width x height indices, rows of `width` bytes,
// placed at x, y of the surface.
struct KO_DSP_IMAGE {
  const uint8_t* pixels;
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

// The installed operation set, filled anew at every display creation.
struct KO_DSP_BACKEND {
  void (*put_pixel)(const KO_SURFACE_DESC* surface, int32_t x, int32_t y, uint8_t index);
  void (*clear)(const KO_SURFACE_DESC* surface, uint8_t value);
  void (*blit_image)(const KO_SURFACE_DESC* surface, const KO_DSP_IMAGE* image);
  void (*set_palette)(const uint8_t* rgb768);
  void (*set_entry)(int32_t index, uint8_t r, uint8_t g, uint8_t b);
};

// Entries of a pair table: one for every two adjacent indices.
constexpr int32_t KO_DSP_PAIRS = 65536;

// The back end filled at every display creation: the operation set, the
// lookup tables from colour index to surface pixel and the 16-bit channel
// parameters (red, green, blue: kept bits and shift, negative to the
// right). The top byte of every rgb24 entry is 0 (the copy packs the
// pixels' three low bytes together).
//
// The copies look pixels up two at a time in rgb_pairs: the entry of the
// indices a, b (in that order on the row) is at a + 256 * b, the two indices
// read as one little-endian 16-bit value, and holds a's pixel in its low
// bytes and b's right after it. It exists while a 16, 24 or 32-bit back end
// is installed and always follows that depth's 256-entry table.
struct backend_state {
  KO_DSP_BACKEND ko_dsp_backend = {};
  uint32_t rgb32[256] = {};
  uint32_t rgb24[256] = {};
  uint16_t rgb16[256] = {};
  uint8_t ko_dsp_channel_bits[3] = {};
  int16_t ko_dsp_channel_shift[3] = {};
  std::unique_ptr<uint64_t[]> rgb_pairs;
};
extern backend_state backend;

// One row of n indices into pixels of 4, 3, 2 or 1 bytes at dst, through
// the tables; nothing past the n-th pixel is written.
void ko_dsp_row32(uint8_t* dst, const uint8_t* src, int32_t n);
void ko_dsp_row24(uint8_t* dst, const uint8_t* src, int32_t n);
void ko_dsp_row16(uint8_t* dst, const uint8_t* src, int32_t n);
void ko_dsp_row8(uint8_t* dst, const uint8_t* src, int32_t n);

// Measures one 16-bit channel mask. A mask of 0 gives 0 bits and shift -8.
void ko_dsp_mask_shift(uint16_t mask, int16_t* shift, uint8_t* bits);

// The 16-bit pixel of one palette entry with the measured channels.
uint16_t ko_dsp_rgb16_of(uint8_t r, uint8_t g, uint8_t b);

// Installs the operations for a depth; for 16 bits the channel masks are
// measured first. Returns 0 (and installs nothing) for any other depth, and
// when the pair table cannot be had.
int ko_dsp_backend_install(int32_t bits_per_pixel, uint32_t red_mask, uint32_t green_mask,
                           uint32_t blue_mask);

// The 8-bit back end's hardware palette: the display gives the back end the
// calls that create the device palette and set its entries. The created flag
// is cleared at every display creation (the device palette goes with it).
struct KO_DSP_PALETTE8 {
  // Creates the device palette with 256 {R, G, B, flags} entries and attaches
  // it to the primary surface; returns 0 when that fails.
  int (*create)(const uint8_t* entries1024);
  // Sets count entries {R, G, B, flags} from first.
  void (*set_entries)(int32_t first, int32_t count, const uint8_t* entries);
};
void ko_dsp_palette8_bind(const KO_DSP_PALETTE8* calls);
void ko_dsp_palette8_reset();
int ko_dsp_palette8_exists();

// The 8-bit set_palette that leaves the desktop's 20 static colours alone:
// entries 0..9 and 246..255 refer to the system palette's own entries, the
// 236 from 10 come from rgb768.
void ko_dsp_set_palette8_static(const uint8_t* rgb768);

// Draws an image through the installed put_pixel slot, leaving the surface
// as it is wherever the image holds index 0.
void ko_dsp_draw_transparent(const KO_SURFACE_DESC* surface, const KO_DSP_IMAGE* image);

// A position moving inside a rectangle (right and bottom excluded): each step
// adds the direction, and a coordinate that leaves the rectangle stops at its
// edge and turns back.
struct KO_DSP_MOTION {
  int32_t x;
  int32_t y;
  int32_t dx;
  int32_t dy;
};
void ko_dsp_bounce(KO_DSP_MOTION* motion, const plat::rect* area);

// The number of set bits of a 16-bit value.
int32_t ko_dsp_count_bits(uint16_t value);
