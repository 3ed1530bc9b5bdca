#include "songs.h"

#include "bytes.h"

namespace mkdata {

std::vector<song_file> song_files() { return {{"music\\haunt.s3m", haunt_song}}; }

bool write_songs() {
  for (const song_file& f : song_files()) {
    const std::string bytes = assets::s3m_bytes(f.make());
    if (bytes.empty() || !assets::write_file(f.data_name, bytes)) return false;
  }
  return true;
}

}  // namespace mkdata
