// The tables' songs, composed by code into S3M modules under music\.
#pragma once

#include <string>
#include <vector>

#include "s3m_writer.h"

namespace mkdata {

// Haunthall's theme: a minor-key organ piece with a ghostly lead, bells,
// bass and drums, about a minute and a half before it starts again.
assets::s3m_song haunt_song();

struct song_file {
  std::string data_name;
  assets::s3m_song (*make)();
};
std::vector<song_file> song_files();

// Writes every song below the current directory.
bool write_songs();

}  // namespace mkdata
