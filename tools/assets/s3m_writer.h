// Scream Tracker 3 modules (S3M): header, order list, sample instruments with
// unsigned 8-bit data, packed 64-row patterns and the default pannings.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace assets {

constexpr uint8_t S3M_NO_NOTE = 0xFF;
constexpr uint8_t S3M_NOTE_OFF = 0xFE;
constexpr uint8_t S3M_NO_VOLUME = 0xFF;
constexpr int S3M_ROWS = 64;
constexpr int S3M_CHANNELS = 32;

// A note byte: octave in the high nibble, semitone 0 (C) to 11 (B) in the low.
constexpr uint8_t s3m_note(int octave, int semitone) {
  return static_cast<uint8_t>(octave * 16 + semitone);
}
// An effect letter as the file stores it: 'A' is 1.
constexpr uint8_t s3m_command(char letter) { return static_cast<uint8_t>(letter - 'A' + 1); }

struct s3m_cell {
  uint8_t note = S3M_NO_NOTE;
  uint8_t instrument = 0;  // 1-based, 0 none
  uint8_t volume = S3M_NO_VOLUME;  // 0-64
  uint8_t command = 0;     // 1-26 for A-Z, 0 none
  uint8_t info = 0;
};

using s3m_pattern = std::array<std::array<s3m_cell, S3M_CHANNELS>, S3M_ROWS>;

struct s3m_sample {
  std::string name;            // at most 27 characters are kept
  std::vector<uint8_t> data;   // unsigned 8-bit, 128 is silence
  bool loop = false;
  uint32_t loop_start = 0;
  uint32_t loop_end = 0;       // one past the last looped sample
  uint8_t volume = 64;         // 0-64
  uint32_t c2_speed = 8363;    // sample rate of the note C-4
};

struct s3m_channel {
  uint8_t setting = 0;  // channel type: 0-7 left, 8-15 right
  uint8_t panning = 8;  // 0 (left) to 15 (right)
};

struct s3m_song {
  std::string name;  // at most 27 characters are kept
  uint8_t global_volume = 64;
  uint8_t speed = 6;           // ticks per row
  uint8_t tempo = 125;         // beats per minute
  uint8_t master_volume = 0xB0;  // bit 7: stereo
  uint16_t tracker_version = 0x1320;
  std::vector<s3m_channel> channels;  // the channels in use, at most 32; the rest are off
  std::vector<uint8_t> orders;        // pattern numbers; 0xFE skip, 0xFF end
  std::vector<s3m_sample> samples;
  std::vector<s3m_pattern> patterns;
};

// The whole file; empty when the song does not fit the format (too many
// channels, samples, patterns or orders, loops outside their sample, or a
// file too large for the 16-byte paragraph pointers).
std::string s3m_bytes(const s3m_song& song);

}  // namespace assets
