/*
 * Resolves a data name to a path, creates the parent folders and replaces the file's content.
 */
#include "tools/assets/bytes.h"

#include <filesystem>
#include <fstream>

#include "platform/plat.h"

namespace assets {

bool write_file(const std::string& data_name, const std::string& bytes) {
  std::string path;
  if (!plat::resolve_path(data_name.c_str(), path)) return false;
  std::filesystem::path p(path);
  std::error_code ec;
  // With an error code the call does not throw; if the folder is still missing, opening the file
  // fails and the result is false.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace assets
