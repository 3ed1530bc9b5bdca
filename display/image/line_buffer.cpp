/*
 * Hands out one reusable block that grows on demand; growing may move it, so fetch the pointer
 * again after a larger request.
 */
#include "display/image/line_buffer.h"

#include "core/ko_mem.h"

uint8_t* ko_img_line_buffer_grow(KO_LINE_BUFFER* buffer, int32_t size) {
  if (size <= 0) return nullptr;
  if (buffer->data && buffer->capacity >= size) return buffer->data;
  void* grown = buffer->data ? ko_mem_realloc(buffer->data, size) : ko_mem_malloc(size);
  if (!grown) return nullptr;
  buffer->data = static_cast<uint8_t*>(grown);
  buffer->capacity = size;
  return buffer->data;
}
