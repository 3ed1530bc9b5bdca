#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/plat.h"

namespace plat {

namespace {

// Splits a data name at '\' and '/' into its components; false for names
// that would leave the current directory or carry a drive.
bool split_components(const char* name, std::vector<std::string>& parts) {
  std::string s(name);
  if (s.empty() || s[0] == '\\' || s[0] == '/') return false;
  if (s.size() >= 2 && s[1] == ':') return false;
  std::string part;
  for (size_t i = 0; i <= s.size(); ++i) {
    char c = i < s.size() ? s[i] : '\\';
    if (c == '\\' || c == '/') {
      if (part == "..") return false;
      if (!part.empty() && part != ".") parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  return !parts.empty();
}

// The entry of dir whose name equals part without regard to ASCII case; the
// exact spelling wins, then the first match in name order. Empty when none.
std::string match_entry(const std::string& dir, const std::string& part) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::vector<std::string> matches;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, part.c_str()) == 0) matches.emplace_back(e->d_name);
  }
  closedir(d);
  if (matches.empty()) return {};
  if (std::find(matches.begin(), matches.end(), part) != matches.end()) return part;
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

bool resolve_path(const char* name, std::string& out) {
  out.clear();
  std::vector<std::string> parts;
  if (!name || !split_components(name, parts)) return false;
  std::string path;
  bool exists = true;
  for (const std::string& part : parts) {
    std::string found = exists ? match_entry(path, part) : std::string();
    if (found.empty()) exists = false;
    if (!path.empty()) path += '/';
    path += found.empty() ? part : found;
  }
  out = path;
  return true;
}

}  // namespace plat
