// Little-endian byte building for the file writers.
#pragma once

#include <cstdint>
#include <string>

namespace assets {

inline void put_u8(std::string& out, uint8_t v) { out.push_back(static_cast<char>(v)); }
inline void put_u16(std::string& out, uint16_t v) {
  put_u8(out, v & 0xFF);
  put_u8(out, v >> 8);
}
inline void put_u32(std::string& out, uint32_t v) {
  put_u16(out, v & 0xFFFF);
  put_u16(out, v >> 16);
}

// Writes bytes to a data name (resolved like every file of the game),
// creating its folders. False when it cannot be written.
bool write_file(const std::string& data_name, const std::string& bytes);

}  // namespace assets
