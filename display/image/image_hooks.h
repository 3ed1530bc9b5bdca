// The image library's calls upward, to the display, which sits above it: the
// display's current palette (saved with pictures that have none of their
// own) and its growable line buffer (used by the transparent blit). The
// display fills them at its reset and hands them back when it closes.
#pragma once

#include <cstdint>

struct image_hooks {
  // The display's 768-byte current palette.
  const uint8_t* (*display_palette)() = nullptr;
  // A line buffer of at least size bytes, or null when it cannot grow that far.
  uint8_t* (*line_buffer)(int32_t size) = nullptr;
};

// Installs the operations; a null member is the image library's default.
// The defaults answer with what an image library without a display has: an
// all-black palette and a growable line buffer of its own.
void image_set_hooks(const image_hooks& hooks);
// The installed operations; every member is set.
const image_hooks& image_hook();

// Frees the image library's own line buffer (the display frees the one it
// lends).
void ko_img_free_own_line_buffer();
