// The 8-bit indexed image record and its operations: creation and release,
// the PCX reader and writer, opaque and transparent blits, fills and the
// bounds of the non-zero pixels. Colour index 0 is the transparent colour.
#pragma once

#include <cstdint>

struct KO_RECT {
  int16_t x;
  int16_t y;
  int16_t w;
  int16_t h;
};

// 256 entries of red, green, blue, 8 bits per channel, entry 0 first.
struct KO_PALETTE {
  uint8_t rgb[256][3];
};
static_assert(sizeof(KO_PALETTE) == 768);

struct PCX_BITMAP {
  int16_t x;  // where the image is shown
  int16_t y;
  int16_t w;  // size given at creation or load
  int16_t h;
  int16_t width;  // size of the pixel array; width is the row pitch
  int16_t height;
  KO_RECT bounds;  // box of the non-zero pixels (ko_img_store_bounds)
  KO_RECT hspan;   // bounds' x and width over the full height
  KO_RECT vspan;   // bounds' y and height over the full width
  KO_PALETTE* palette;
  int32_t palette_owned;
  uint8_t* pixels;
};

// ko_img_load_pcx flags
constexpr uint32_t KO_IMG_LOAD_PALETTE = 0x01;

// Largest width and height the PCX reader accepts.
constexpr int32_t KO_IMG_PCX_MAX_SIDE = 4096;

// Blit flags
constexpr uint8_t KO_IMG_CENTRE = 0x01;
constexpr uint8_t KO_IMG_STRETCH = 0x02;
constexpr uint8_t KO_IMG_ALT_ROWS = 0x04;
constexpr uint8_t KO_IMG_DOUBLE = 0x08;
constexpr uint8_t KO_IMG_UNIFORM = 0x10;

int ko_img_create(PCX_BITMAP* image, const KO_RECT* rect);
int ko_img_load_pcx(PCX_BITMAP* image, const char* name, uint32_t flags);
int ko_img_save_pcx(const PCX_BITMAP* image, const char* name, const KO_RECT* rect);
void ko_img_free(PCX_BITMAP* image);

void ko_img_blit(PCX_BITMAP* dest, const PCX_BITMAP* source, const KO_RECT* dest_rect,
                 const KO_RECT* source_rect, uint8_t flags);
void ko_img_blit_transparent(PCX_BITMAP* dest, const PCX_BITMAP* source,
                             const KO_RECT* dest_rect, const KO_RECT* source_rect,
                             uint8_t flags);
void ko_img_fill(PCX_BITMAP* image, const KO_RECT* rect, uint8_t colour);
int ko_img_opaque_bounds(const PCX_BITMAP* image, KO_RECT* out, const KO_RECT* rect);
int ko_img_store_bounds(PCX_BITMAP* image, const KO_RECT* rect);
