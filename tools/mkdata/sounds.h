// The game's sound effects, synthesised into WAV files under snd\.
#pragma once

#include <string>
#include <vector>

namespace mkdata {

struct sound_file {
  std::string data_name;  // e.g. "snd\\flipper.wav"
  int bits;               // 8 or 16
};

// The effects this tool writes, in writing order.
std::vector<sound_file> sound_files();

// Writes every effect below the current directory; false on the first file
// that cannot be written.
bool write_sounds();

}  // namespace mkdata
