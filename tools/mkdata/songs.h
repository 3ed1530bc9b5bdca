// The tables' songs, composed by code into S3M modules under music\.
#pragma once

#include <string>
#include <vector>

#include "tools/assets/s3m_writer.h"

namespace mkdata {

// Haunthall's theme: a minor-key organ piece with a ghostly lead, bells,
// bass and drums, about a minute and a half before it starts again. False
// when its score has a mistake.
bool haunt_song(assets::s3m_song& song);

struct song_file {
  std::string data_name;
  bool (*make)(assets::s3m_song&);
};
std::vector<song_file> song_files();

// Writes every song below the current directory.
bool write_songs();

}  // namespace mkdata
