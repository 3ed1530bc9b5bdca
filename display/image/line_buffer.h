// A growable row buffer of the transparent blit: the image library keeps one
// of its own, and the display keeps dsp_line_buffer, which it lends while it
// runs.
#pragma once

#include <cstdint>

// A block and its capacity.
struct KO_LINE_BUFFER {
  uint8_t* data;
  int32_t capacity;
};

// The buffer's block once it holds at least size bytes, grown through the
// tracking allocator (both fields updated); null for a size of 0 or less, or
// when it cannot grow that far (the buffer is then unchanged).
uint8_t* ko_img_line_buffer_grow(KO_LINE_BUFFER* buffer, int32_t size);
