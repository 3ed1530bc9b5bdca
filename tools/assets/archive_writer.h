// Writer of the resource archive: members back to back from the first byte,
// then the table of contents scrambled with the table key, then the 13-byte
// trailer (magic, table offset, entry count, table key).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

struct archive_member {
  std::string name;   // the data name the game asks for, e.g. "LEVEL\\HAUNT1.TXT"
  std::string alias;  // a second name, or empty
  std::string bytes;  // the file's content as the game reads it
  uint8_t key = 0;    // every stored byte is XORed with it
};

// Where the parts of an archive made by archive_bytes lie.
struct archive_layout {
  uint32_t toc_offset = 0;
  std::vector<uint32_t> entry_offsets;  // of each entry, from the archive's start
};

std::string archive_bytes(const std::vector<archive_member>& members, uint8_t table_key,
                          archive_layout* layout = nullptr);
bool write_archive(const std::string& data_name, const std::vector<archive_member>& members,
                   uint8_t table_key);

}  // namespace assets
