// One row of 8-bit indices converted into surface pixels. Pixels are looked
// up two at a time in the pair table: the two indices read as one 16-bit
// value give both pixels, stored with one write (8 bytes for 24 and 32 bits,
// 4 for 16). Eight indices are read with one load and split into their four
// pairs, and the four lookups are all made before the stores, which the
// compiler may not move them past. With 3-byte pixels every 8-byte write
// spills two bytes into the next pair's place, which that pair writes again,
// so a write is made only while its bytes still lie inside the row; the rest
// of the row goes pixel by pixel through the 256-entry table, and nothing
// past the row's last pixel is written. This file is compiled with its loops
// aligned to cache lines, so their speed does not depend on where the linker
// happens to place them.
#include <bit>
#include <cstring>

#include "display/internal/backends.h"

static_assert(std::endian::native == std::endian::little, "pixels and index pairs are read lowest byte first");

namespace {

constexpr int32_t GROUP = 8;  // indices read at once

template <typename Entry, int32_t Bytes>
void convert_row(const Entry* table, uint8_t* dst, const uint8_t* src, int32_t n) {
  constexpr int32_t STORE = Bytes == 2 ? 4 : 8;  // bytes written per pair
  const uint64_t* pairs = backend.rgb_pairs.get();
  const int32_t end = n * Bytes;
  int32_t i = 0;
  for (; (i + GROUP - 2) * Bytes + STORE <= end; i += GROUP) {
    uint64_t indices;
    std::memcpy(&indices, src + i, GROUP);
    uint64_t got[GROUP / 2];
    for (int32_t k = 0; k < GROUP / 2; ++k) got[k] = pairs[(indices >> (16 * k)) & 0xFFFF];
    for (int32_t k = 0; k < GROUP / 2; ++k) std::memcpy(dst + Bytes * (i + 2 * k), &got[k], STORE);
  }
  for (; i * Bytes + STORE <= end; i += 2) {
    uint16_t two;
    std::memcpy(&two, src + i, 2);
    std::memcpy(dst + Bytes * i, &pairs[two], STORE);
  }
  for (; i < n; ++i) std::memcpy(dst + Bytes * i, &table[src[i]], Bytes);
}

}  // namespace

void ko_dsp_row32(uint8_t* dst, const uint8_t* src, int32_t n) { convert_row<uint32_t, 4>(backend.rgb32, dst, src, n); }
void ko_dsp_row24(uint8_t* dst, const uint8_t* src, int32_t n) { convert_row<uint32_t, 3>(backend.rgb24, dst, src, n); }
void ko_dsp_row16(uint8_t* dst, const uint8_t* src, int32_t n) { convert_row<uint16_t, 2>(backend.rgb16, dst, src, n); }
void ko_dsp_row8(uint8_t* dst, const uint8_t* src, int32_t n) { std::memcpy(dst, src, static_cast<size_t>(n)); }
