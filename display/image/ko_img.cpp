/*
 * Gives an image record a zeroed pixel block from ko_mem_malloc and later releases it, clearing
 * the pointers so that a second release finds nothing to free.
 */
#include <cstring>

#include "display/image/ko_img.h"
#include "core/ko_mem.h"

int ko_img_create(PCX_BITMAP* image, const KO_RECT* rect) {
  if (!image || !rect) return 0;
  // Blocks the record already held are forgotten here, so free a used record first.
  std::memset(image, 0, sizeof(*image));
  image->x = rect->x;
  image->y = rect->y;
  image->w = image->width = rect->w;
  image->h = image->height = rect->h;
  if (rect->w <= 0 || rect->h <= 0) return 0;
  const int32_t size = int32_t(rect->w) * rect->h;
  image->pixels = static_cast<uint8_t*>(ko_mem_malloc(size));
  if (!image->pixels) return 0;
  std::memset(image->pixels, 0, size_t(size));
  return 1;
}

void ko_img_free(PCX_BITMAP* image) {
  if (!image) return;
  if (image->palette_owned && image->palette) ko_mem_free(image->palette);
  image->palette = nullptr;
  image->palette_owned = 0;
  if (image->pixels) ko_mem_free(image->pixels);
  image->pixels = nullptr;
}
