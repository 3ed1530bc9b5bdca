/*
 * Composes each listed song in memory, encodes it and writes it out, stopping at the first
 * failure; songs already written stay on disk.
 */
#include "tools/mkdata/songs.h"

#include "tools/assets/bytes.h"

namespace mkdata {

std::vector<song_file> song_files() { return {{"music\\haunt.s3m", haunt_song}}; }

bool write_songs() {
  for (const song_file& f : song_files()) {
    assets::s3m_song song;
    if (!f.make(song)) return false;
    const std::string bytes = assets::s3m_bytes(song);
    if (bytes.empty() || !assets::write_file(f.data_name, bytes)) return false;
  }
  return true;
}

}  // namespace mkdata
