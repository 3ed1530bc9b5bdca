// One row of 8-bit indices converted into surface pixels through the lookup
// tables. The looked-up pixels are packed, lowest first, into 64-bit words of
// two (24 and 32 bits) or four (16 bits) pixels, each stored with one 8-byte
// write instead of one small write per pixel. Indices are read one byte at a
// time: on the processors we measured, taking them out of one wide load costs
// more than it saves. The tail of a row goes pixel by pixel, and nothing past
// the row's last pixel is written. This file is compiled with its loops
// aligned to cache lines, so their speed does not depend on where the linker
// happens to place them.
#include <bit>
#include <cstring>

#include "display/internal/backends.h"

static_assert(std::endian::native == std::endian::little, "pixels are stored lowest byte first");

namespace {

constexpr int32_t WORD = 8;

// Pixels of Bytes bytes from the table, Group of them to a word. Every word is
// stored whole: with 3-byte pixels that is two bytes more than its group,
// which the next group or the tail writes again, so a group is taken only
// while those bytes still lie inside the row.
template <typename Entry, int32_t Bytes, int32_t Group>
void convert_row(const Entry* table, uint8_t* dst, const uint8_t* src, int32_t n) {
  static_assert(Bytes * Group <= WORD);
  int32_t i = 0;
#pragma GCC unroll 4
  for (; i * Bytes + WORD <= n * Bytes; i += Group) {
    uint64_t word = 0;
    for (int32_t k = 0; k < Group; ++k) word |= uint64_t{table[src[i + k]]} << (8 * Bytes * k);
    std::memcpy(dst + Bytes * i, &word, WORD);
  }
  for (; i < n; ++i) std::memcpy(dst + Bytes * i, &table[src[i]], Bytes);
}

}  // namespace

void ko_dsp_row32(uint8_t* dst, const uint8_t* src, int32_t n) {
  convert_row<uint32_t, 4, 2>(backend.rgb32, dst, src, n);
}
void ko_dsp_row24(uint8_t* dst, const uint8_t* src, int32_t n) {
  convert_row<uint32_t, 3, 2>(backend.rgb24, dst, src, n);
}
void ko_dsp_row16(uint8_t* dst, const uint8_t* src, int32_t n) {
  convert_row<uint16_t, 2, 4>(backend.rgb16, dst, src, n);
}
void ko_dsp_row8(uint8_t* dst, const uint8_t* src, int32_t n) { std::memcpy(dst, src, static_cast<size_t>(n)); }
