// Reads an S3M file back the way the game's module loader does, for the
// tests of the writer and of the songs.
#pragma once

#include <string>
#include <vector>

#include "tests/tools/files.h"
#include "tools/assets/s3m_writer.h"

namespace testfiles {

// data_at is a byte offset from the start of the file, already multiplied out from the stored
// 16-byte units.
struct s3m_instrument {
  uint32_t type, data_at, length, loop_start, loop_end, volume, flags, c2_speed;
};

// The other fields count only when ok is true; after a failure why names the part that stopped the
// reading, and the number fields may never have been set.
struct s3m_file {
  bool ok = false;
  std::string why;
  uint32_t order_count, instrument_count, pattern_count, version, sample_format;
  uint32_t global_volume, speed, tempo, master_volume;
  std::vector<uint8_t> settings, orders, pannings;
  std::vector<s3m_instrument> instruments;
  std::vector<assets::s3m_pattern> patterns;
};

// Unpacks 64 rows; false when they do not end inside the pattern's count.
inline bool unpack_pattern(const std::string& f, size_t at, assets::s3m_pattern& p) {
  if (at + 2 > f.size()) return false;
  // The stored count includes its own two bytes, so the end is measured from the count and not
  // from the rows.
  const size_t end = at + u16(f, at);
  if (end > f.size()) return false;
  size_t i = at + 2;
  for (int row = 0; row < 64; ++row) {
    for (;;) {
      if (i >= end) return false;
      // The low five bits pick the channel and the top three tell which fields follow: 0xE0 is
      // channel 0 with note and instrument, volume, and command. A zero byte closes the row, and
      // cells not mentioned keep their defaults.
      const uint32_t what = u8(f, i++);
      if (what == 0) break;
      assets::s3m_cell& c = p[row][what & 31];
      if (what & 0x20) {
        if (i + 2 > end) return false;
        c.note = static_cast<uint8_t>(u8(f, i));
        c.instrument = static_cast<uint8_t>(u8(f, i + 1));
        i += 2;
      }
      if (what & 0x40) {
        if (i + 1 > end) return false;
        c.volume = static_cast<uint8_t>(u8(f, i++));
      }
      if (what & 0x80) {
        if (i + 2 > end) return false;
        c.command = static_cast<uint8_t>(u8(f, i));
        c.info = static_cast<uint8_t>(u8(f, i + 1));
        i += 2;
      }
    }
  }
  return true;
}

inline s3m_file read_s3m(const std::string& f) {
  s3m_file s;
  // The comma operator stores the reason first and then returns the struct, with ok still false.
  if (f.size() < 0x60) return s.why = "short", s;
  if (f.compare(0x2C, 4, "SCRM") != 0) return s.why = "signature", s;
  s.order_count = u16(f, 0x20);
  s.instrument_count = u16(f, 0x22);
  s.pattern_count = u16(f, 0x24);
  s.version = u16(f, 0x28);
  s.sample_format = u16(f, 0x2A);
  s.global_volume = u8(f, 0x30);
  s.speed = u8(f, 0x31);
  s.tempo = u8(f, 0x32);
  s.master_volume = u8(f, 0x33);
  s.settings.assign(f.begin() + 0x40, f.begin() + 0x60);
  size_t at = 0x60;
  // One byte per order, two per pointer and 32 pannings: 4 orders, 2 instruments and 2 patterns
  // take 4 + 8 + 32 = 44 bytes.
  const size_t tables = s.order_count + 2 * (s.instrument_count + s.pattern_count) + 32;
  if (at + tables > f.size()) return s.why = "tables", s;
  s.orders.assign(f.begin() + at, f.begin() + at + s.order_count);
  at += s.order_count;
  const size_t ins_ptrs = at, pat_ptrs = at + 2 * s.instrument_count;
  at = pat_ptrs + 2 * s.pattern_count;
  s.pannings.assign(f.begin() + at, f.begin() + at + 32);
  for (uint32_t i = 0; i < s.instrument_count; ++i) {
    // Pointers count 16-byte units, so a stored 0x10 means offset 0x100.
    const size_t h = u16(f, ins_ptrs + 2 * i) * 16;
    if (h + 80 > f.size()) return s.why = "instrument header", s;
    // The sample pointer has 24 bits, with its high byte stored ahead of the low word.
    s3m_instrument in{u8(f, h), (u8(f, h + 0x0D) << 16 | u16(f, h + 0x0E)) * 16, u32(f, h + 0x10),
                      u32(f, h + 0x14), u32(f, h + 0x18), u8(f, h + 0x1C), u8(f, h + 0x1F),
                      u32(f, h + 0x20)};
    if (in.data_at + static_cast<size_t>(in.length) > f.size()) return s.why = "sample data", s;
    s.instruments.push_back(in);
  }
  for (uint32_t p = 0; p < s.pattern_count; ++p) {
    // Added before unpacking so that the cells are filled in place; a pattern that fails stays in
    // the list partly filled.
    s.patterns.emplace_back();
    if (!unpack_pattern(f, u16(f, pat_ptrs + 2 * p) * 16, s.patterns.back()))
      return s.why = "pattern " + std::to_string(p), s;
  }
  s.ok = true;
  return s;
}

}  // namespace testfiles
