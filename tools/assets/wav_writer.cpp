#include "tools/assets/wav_writer.h"

#include "tools/assets/bytes.h"

namespace assets {

namespace {

// The header for data_size bytes of mono PCM; an odd data chunk gets the pad
// byte that RIFF asks for, counted in the RIFF size but not in the data size.
std::string wav_header(uint32_t rate, uint16_t bits, uint32_t data_size) {
  const uint16_t block_align = bits / 8;
  const uint32_t padded = data_size + (data_size & 1);
  std::string out;
  out += "RIFF";
  put_u32(out, 36 + padded);
  out += "WAVE";
  out += "fmt ";
  put_u32(out, 16);
  put_u16(out, 1);  // PCM
  put_u16(out, 1);  // mono
  put_u32(out, rate);
  put_u32(out, rate * block_align);
  put_u16(out, block_align);
  put_u16(out, bits);
  out += "data";
  put_u32(out, data_size);
  return out;
}

}  // namespace

std::string wav_pcm8(uint32_t rate, const std::vector<uint8_t>& samples) {
  const uint32_t size = static_cast<uint32_t>(samples.size());
  std::string out = wav_header(rate, 8, size);
  for (uint8_t s : samples) put_u8(out, s);
  if (size & 1) put_u8(out, 0);
  return out;
}

std::string wav_pcm16(uint32_t rate, const std::vector<int16_t>& samples) {
  std::string out = wav_header(rate, 16, static_cast<uint32_t>(samples.size() * 2));
  for (int16_t s : samples) put_u16(out, static_cast<uint16_t>(s));
  return out;
}

}  // namespace assets
