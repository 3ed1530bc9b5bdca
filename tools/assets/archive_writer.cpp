/*
 * Builds the archive as one string in memory and hands it to write_file. Members go first, so
 * their offsets are known when the table is made, and the table's own offset is known when the
 * trailer is made.
 */
#include "tools/assets/archive_writer.h"

#include "tools/assets/bytes.h"

namespace assets {

namespace {

constexpr uint32_t ARCHIVE_MAGIC = 0xBABEFACE;

void put_name(std::string& out, const std::string& name) {
  out += name;
  // The zero byte ends the name, so an empty alias still takes one byte.
  put_u8(out, 0);
}

}  // namespace

std::string archive_bytes(const std::vector<archive_member>& members, uint8_t table_key,
                          archive_layout* layout) {
  std::string out;
  std::vector<uint32_t> offsets;
  for (const archive_member& m : members) {
    offsets.push_back(static_cast<uint32_t>(out.size()));
    for (char c : m.bytes) put_u8(out, static_cast<uint8_t>(c) ^ m.key);
  }
  const uint32_t toc_offset = static_cast<uint32_t>(out.size());
  std::string toc;
  std::vector<uint32_t> entry_offsets;
  for (size_t i = 0; i < members.size(); ++i) {
    const archive_member& m = members[i];
    // Counted from the start of the archive, not of the table, since the table is appended at
    // toc_offset later.
    entry_offsets.push_back(toc_offset + static_cast<uint32_t>(toc.size()));
    put_name(toc, m.name);
    put_name(toc, m.alias);
    put_u32(toc, offsets[i]);
    put_u32(toc, static_cast<uint32_t>(m.bytes.size()));
    put_u32(toc, 0);  // reserved
    put_u8(toc, m.key);
  }
  // The table is scrambled as a whole after it is complete; the trailer follows in plain bytes,
  // its last one being the key needed to undo this.
  for (char c : toc) put_u8(out, static_cast<uint8_t>(c) ^ table_key);
  put_u32(out, ARCHIVE_MAGIC);
  put_u32(out, toc_offset);
  put_u32(out, static_cast<uint32_t>(members.size()));
  put_u8(out, table_key);
  if (layout) *layout = {toc_offset, entry_offsets};
  return out;
}

bool write_archive(const std::string& data_name, const std::vector<archive_member>& members,
                   uint8_t table_key) {
  return write_file(data_name, archive_bytes(members, table_key));
}

}  // namespace assets
