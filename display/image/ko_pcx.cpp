// PCX pictures: 128-byte header, run-length encoded pixels row after row, a
// marker byte and a 768-byte palette at the end of the file.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/ko_io.h"
#include "core/ko_mem.h"
#include "display/image/image_hooks.h"
#include "display/image/ko_img.h"
#include "platform/plat.h"

namespace {

constexpr int32_t HEADER_SIZE = 128;
constexpr int32_t PALETTE_SIZE = 768;
constexpr int32_t SMALLEST_FILE = HEADER_SIZE + PALETTE_SIZE;

int32_t get_u16(const uint8_t* p) { return p[0] | (p[1] << 8); }

void put_u16(uint8_t* p, int32_t value) {
  p[0] = uint8_t(value & 0xFF);
  p[1] = uint8_t((value >> 8) & 0xFF);
}

// Expands runs into pixels until all count pixels are written or the data
// ends: a run that would pass the last pixel is cut there, and a run byte
// without its colour ends the data. Pixels not reached keep their value.
void decode_runs(const uint8_t* data, int32_t length, uint8_t* pixels, int32_t count) {
  int32_t in = 0;
  int32_t out = 0;
  while (out < count && in < length) {
    const uint8_t byte = data[in++];
    if (byte < 0xC0) {
      pixels[out++] = byte;
      continue;
    }
    if (in >= length) return;
    const uint8_t colour = data[in++];
    int32_t run = byte & 0x3F;
    if (run > count - out) run = count - out;
    std::memset(pixels + out, colour, size_t(run));
    out += run;
  }
}

// Reads what follows the header and decodes it; the palette too when asked.
// Data that end early (a picture placed at Xmin, Ymin holds fewer pixels than
// its Xmax + 1 by Ymax + 1, a file cut short) leave the rest of the pixels 0,
// and a palette that cannot be read whole keeps 0 where it was not read.
bool read_body(KO_FILE* file, long file_size, PCX_BITMAP* image, bool with_palette) {
  const int32_t data_size = int32_t(file_size - SMALLEST_FILE);
  uint8_t* data = static_cast<uint8_t*>(ko_mem_malloc(data_size > 0 ? data_size : 1));
  if (!data) return false;
  const size_t got = ko_io_fread(data, 1, size_t(data_size), file);
  decode_runs(data, int32_t(got), image->pixels, int32_t(image->width) * image->height);
  ko_mem_free(data);
  if (with_palette && ko_io_fseek(file, file_size - PALETTE_SIZE, SEEK_SET) == 0)
    ko_io_fread(image->palette, 1, PALETTE_SIZE, file);
  return true;
}

bool load(KO_FILE* file, PCX_BITMAP* image, uint32_t flags) {
  if (ko_io_fseek(file, 0, SEEK_END) != 0) return false;
  const long file_size = ko_io_ftell(file);
  if (file_size < SMALLEST_FILE || file_size > 0x7FFFFFFFL) return false;
  if (ko_io_fseek(file, 0, SEEK_SET) != 0) return false;
  uint8_t header[HEADER_SIZE];
  if (ko_io_fread(header, 1, HEADER_SIZE, file) != size_t(HEADER_SIZE)) return false;
  // The size comes from Xmax and Ymax alone; Xmin and Ymin are taken as 0.
  const int32_t width = get_u16(header + 8) + 1;
  const int32_t height = get_u16(header + 10) + 1;
  if (width > KO_IMG_PCX_MAX_SIDE || height > KO_IMG_PCX_MAX_SIDE) return false;
  image->w = image->width = int16_t(width);
  image->h = image->height = int16_t(height);
  image->pixels = static_cast<uint8_t*>(ko_mem_malloc(width * height));
  if (!image->pixels) return false;
  std::memset(image->pixels, 0, size_t(width * height));
  const bool with_palette = flags & KO_IMG_LOAD_PALETTE;
  if (with_palette) {
    image->palette = static_cast<KO_PALETTE*>(ko_mem_malloc(PALETTE_SIZE));
    if (!image->palette) return false;
    std::memset(image->palette, 0, PALETTE_SIZE);
    image->palette_owned = 1;
  }
  return read_body(file, file_size, image, with_palette);
}

// The PCX encoding of one row: runs of 2 to 63 equal pixels as 0xC0 + length
// and the colour, single pixels of 0xC0 or more as 0xC1 and the colour.
int32_t encode_row(const uint8_t* row, int32_t width, uint8_t* out) {
  int32_t n = 0;
  int32_t x = 0;
  while (x < width) {
    int32_t run = 1;
    while (run < 63 && x + run < width && row[x + run] == row[x]) ++run;
    if (run > 1 || row[x] >= 0xC0) out[n++] = uint8_t(0xC0 + run);
    out[n++] = row[x];
    x += run;
  }
  return n;
}

// The rectangle that a save writes, or false when no pixel of it is inside.
bool save_rect(const PCX_BITMAP* image, const KO_RECT* rect, int32_t r[4]) {
  if (!rect) {
    r[0] = r[1] = 0;
    r[2] = image->width;
    r[3] = image->height;
    return r[2] > 0 && r[3] > 0;
  }
  r[0] = rect->x;
  r[1] = rect->y;
  r[2] = rect->w;
  r[3] = rect->h;
  if (r[2] <= 0 || r[3] <= 0) return false;
  if (r[0] > image->width || r[1] > image->height) return false;
  if (r[0] + r[2] <= 0 || r[1] + r[3] <= 0) return false;
  for (int axis = 0; axis < 2; ++axis) {
    int32_t& start = r[axis];
    int32_t& size = r[axis + 2];
    const int32_t limit = axis == 0 ? image->width : image->height;
    if (start < 0) {
      size += start;
      start = 0;
    }
    if (start + size > limit) size = limit - start;
  }
  return r[2] > 0 && r[3] > 0;
}

void make_header(uint8_t* header, int32_t width, int32_t height) {
  std::memset(header, 0, HEADER_SIZE);
  header[0] = 10;
  header[1] = 5;
  header[2] = 1;
  header[3] = 8;
  put_u16(header + 8, width - 1);
  put_u16(header + 10, height - 1);
  put_u16(header + 12, width);
  put_u16(header + 14, height);
  header[65] = 1;
  put_u16(header + 66, width);
  put_u16(header + 68, 1);
}

bool write_pcx(FILE* fp, const PCX_BITMAP* image, const int32_t r[4]) {
  uint8_t header[HEADER_SIZE];
  make_header(header, r[2], r[3]);
  if (std::fwrite(header, 1, HEADER_SIZE, fp) != size_t(HEADER_SIZE)) return false;
  // A row never grows beyond twice its width.
  uint8_t* encoded = static_cast<uint8_t*>(ko_mem_malloc(2 * r[2]));
  if (!encoded) return false;
  bool ok = true;
  for (int32_t y = r[1]; ok && y < r[1] + r[3]; ++y) {
    const uint8_t* row = image->pixels + int32_t(y) * image->width + r[0];
    const int32_t n = encode_row(row, r[2], encoded);
    ok = std::fwrite(encoded, 1, size_t(n), fp) == size_t(n);
  }
  ko_mem_free(encoded);
  const uint8_t marker = 12;
  const uint8_t* palette = image->palette ? &image->palette->rgb[0][0] : image_hook().display_palette();
  return ok && std::fwrite(&marker, 1, 1, fp) == 1 &&
         std::fwrite(palette, 1, PALETTE_SIZE, fp) == size_t(PALETTE_SIZE);
}

}  // namespace

int ko_img_load_pcx(PCX_BITMAP* image, const char* name, uint32_t flags) {
  if (!image || !name) return 0;
  std::memset(image, 0, sizeof(*image));
  KO_FILE* file = ko_io_fopen(name, "rb");
  if (!file) return 0;
  const bool ok = load(file, image, flags);
  ko_io_fclose(file);
  if (ok) return 1;
  ko_img_free(image);
  return 0;
}

// The picture is written beside the target and renamed over it only once
// complete, so a failed save leaves any earlier file as it was.
int ko_img_save_pcx(const PCX_BITMAP* image, const char* name, const KO_RECT* rect) {
  if (!image || !image->pixels || !name) return 0;
  int32_t r[4];
  if (!save_rect(image, rect, r)) return 0;
  std::string path;
  if (!plat::resolve_path(name, path)) return 0;
  const std::string temp = path + ".new";
  FILE* fp = std::fopen(temp.c_str(), "wb");
  if (!fp) return 0;
  bool ok = write_pcx(fp, image, r);
  ok = (std::fclose(fp) == 0) && ok;
  if (ok && plat::rename_path(temp, path) == 0) return 1;
  plat::remove_path(temp);
  return 0;
}
