// Bitmap fonts: glyphs cut from grids in 8-bit PCX pictures, measured and
// drawn into 8-bit images with the transparent blit (index 0 is clear). One
// font serves the menus, the on-screen messages and the game's LCD line.
#pragma once

#include <cstdint>

#include "display/image/ko_img.h"

struct KO_FONT_SETUP {
  int32_t report;
};

// One glyph: its frames, each an image of the font's cell size. The loader
// gives every glyph one frame.
struct KO_CHAR {
  int16_t frame_count;
  PCX_BITMAP** frames;
};

struct KO_FONT {
  char* name;
  int16_t width;   // cell width in pixels
  int16_t height;  // cell height in pixels
  KO_CHAR* glyphs[256];  // by the character read as an unsigned byte
  int32_t owns[256];     // non-zero where the slot's glyph is its own
  KO_PALETTE* palette;
  int32_t palette_loaded;
};

// Load flags
constexpr uint8_t KO_FONT_LOAD_PALETTES = 0x01;  // glyph pictures with their palettes
constexpr uint8_t KO_FONT_LOAD_BOUNDS = 0x02;    // each glyph's opaque bounds and spans

// Text flags
constexpr uint8_t KO_FONT_FIT = 0x04;           // stretched to fill the rectangle
constexpr uint8_t KO_FONT_PROPORTIONAL = 0x08;  // advance by opaque width + 1
constexpr uint8_t KO_FONT_DIMMED = 0x20;        // every other row (fit modes)
constexpr uint8_t KO_FONT_KEEP_RATIO = 0x40;    // with fit: scale from the height

// Message codes of module "Font".
enum {
  KO_FONT_ERR_POINTER = 0,
  KO_FONT_ERR_NO_FILE = 1,
  KO_FONT_ERR_FORMAT = 2,
  KO_FONT_ERR_MEMORY = 3,
  KO_FONT_ERR_PALETTE = 4,
  KO_FONT_ERR_CHARACTERS = 5,
  KO_FONT_ERR_TWICE = 6,
};

int ko_font_init(KO_FONT_SETUP* setup);
int ko_font_load(KO_FONT* font, const char* file, uint8_t flags);
void ko_font_free(KO_FONT* font);
void ko_font_free_glyph(KO_CHAR* glyph);
// The glyph record of a character, or null.
KO_CHAR* ko_font_get_glyph(const KO_FONT* font, uint8_t character);
PCX_BITMAP* ko_font_get_glyph_frame(const KO_FONT* font, uint8_t character, int16_t frame);
int ko_font_measure_text(const KO_FONT* font, const char* text, KO_RECT* out, uint8_t flags);
void ko_font_draw_text(const KO_FONT* font, const char* text, PCX_BITMAP* target,
                       const KO_RECT* rect, uint8_t flags);
