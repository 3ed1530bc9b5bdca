// The seed corpora of the fuzz targets, made by code with the data writers:
// valid inputs of each format, and damaged ones that reach the readers'
// refusals (cut short, counts too large, offsets outside the file). Each
// file in <corpus folder>/<target>/ is one input of that target.
#pragma once

#include <cstdint>
#include <string>

// Adds one input to a target's corpus.
void seed(const std::string& target, const std::string& name, const std::string& bytes);

// One function a group of targets.
void core_seeds();
void pcx_seeds();
void engine_seeds();
void game_seeds();

// Byte surgery on what the writers made.
inline std::string cut(const std::string& bytes, size_t drop) {
  return bytes.substr(0, bytes.size() > drop ? bytes.size() - drop : 0);
}
inline void patch_u16(std::string& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}
inline void patch_u32(std::string& bytes, size_t at, uint32_t value) {
  patch_u16(bytes, at, static_cast<uint16_t>(value & 0xFFFF));
  patch_u16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}
