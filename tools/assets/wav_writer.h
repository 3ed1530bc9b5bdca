// WAV files as the game's effect reader takes them: plain PCM, mono, the
// canonical 44-byte header with "data" right behind a 16-byte "fmt " chunk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

// 8-bit unsigned samples (128 is silence).
std::string wav_pcm8(uint32_t rate, const std::vector<uint8_t>& samples);
// 16-bit signed samples.
std::string wav_pcm16(uint32_t rate, const std::vector<int16_t>& samples);

}  // namespace assets
