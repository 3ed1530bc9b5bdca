#include "display/image/image_hooks.h"

#include "core/ko_mem.h"

namespace {
const uint8_t black_palette[768] = {};
const uint8_t* display_palette = black_palette;

KO_LINE_BUFFER own_buffer = {nullptr, 0};
KO_LINE_BUFFER* line_buffer = &own_buffer;
}  // namespace

void ko_img_set_display_palette(const uint8_t* palette) {
  display_palette = palette ? palette : black_palette;
}

const uint8_t* ko_img_display_palette() { return display_palette; }

void ko_img_set_line_buffer(KO_LINE_BUFFER* buffer) {
  line_buffer = buffer ? buffer : &own_buffer;
}

void ko_img_free_own_line_buffer() {
  if (own_buffer.data) ko_mem_free(own_buffer.data);
  own_buffer = {nullptr, 0};
}

uint8_t* ko_img_line_buffer(int32_t size) {
  if (size <= 0) return nullptr;
  if (line_buffer->data && line_buffer->capacity >= size) return line_buffer->data;
  void* grown = line_buffer->data ? ko_mem_realloc(line_buffer->data, size) : ko_mem_malloc(size);
  if (!grown) return nullptr;
  line_buffer->data = static_cast<uint8_t*>(grown);
  line_buffer->capacity = size;
  return line_buffer->data;
}
