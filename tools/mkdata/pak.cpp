/*
 * Reads the tree's files into memory under their data names and passes them to the archive writer.
 */
#include "tools/mkdata/pak.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mkdata {

namespace {

constexpr uint8_t TABLE_KEY = 0x5A;

// Files the game writes for itself.
bool written_by_game(const std::string& name) {
  // Expects a name already in upper case with backslashes; a lower-case ending would not match.
  return name == PAK_FILE || name.ends_with(".INI") || name.ends_with(".SCR");
}

}  // namespace

std::vector<assets::archive_member> pak_members() {
  std::vector<assets::archive_member> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
    if (!entry.is_regular_file()) continue;
    std::string name = std::filesystem::relative(entry.path(), ".").generic_string();
    std::replace(name.begin(), name.end(), '/', '\\');
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (written_by_game(name)) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    out.push_back({name, "", bytes.str(), 0});
  }
  // Directory order is unspecified, so sorting comes before the keys, which depend on position.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  // Keys run from 17 to 255, never 0, and repeat only after 239 members. Member 7 gets 17 + 259 %
  // 239 = 37.
  for (size_t i = 0; i < out.size(); ++i) out[i].key = static_cast<uint8_t>(0x11 + i * 37 % 239);
  return out;
}

bool write_pak() { return assets::write_archive(PAK_FILE, pak_members(), TABLE_KEY); }

}  // namespace mkdata
