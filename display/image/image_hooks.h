// What the image code borrows from the display, which sits above it: the
// display's current palette (saved with pictures that have none of their own)
// and its growable line buffer (used by the transparent blit). The display
// lends both at reset; until then the image code uses storage of its own.
#pragma once

#include <cstdint>

// The display's 768-byte current palette; null restores the image module's
// own all-black palette.
void ko_img_set_display_palette(const uint8_t* palette);
const uint8_t* ko_img_display_palette();

// A block and its capacity; the transparent blit grows the block through the
// tracking allocator and updates both fields.
struct KO_LINE_BUFFER {
  uint8_t* data;
  int32_t capacity;
};
// Lends the display's line buffer; null restores the image module's own.
void ko_img_set_line_buffer(KO_LINE_BUFFER* buffer);
// Frees the image module's own line buffer (the display frees the one it lent).
void ko_img_free_own_line_buffer();
// A buffer of at least size bytes, or null when it cannot grow that far.
uint8_t* ko_img_line_buffer(int32_t size);
