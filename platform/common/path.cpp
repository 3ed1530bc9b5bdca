#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/internal/common.h"

namespace plat {

namespace {

// One folder's entries, indexed by their names in ASCII lower case. Each
// index holds every spelling of that name, in name order.
using folder_listing = std::unordered_map<std::string, std::vector<std::string>>;

// The folders listed so far, below the current directory they were listed
// from. A table load opens hundreds of files in a handful of folders, and
// listing a folder costs far more than looking a name up in memory.
//
// What a listing says is used only where it cannot differ from a fresh one
// (see match_entry), with one exception: an entry renamed or replaced by one
// that differs only in case. Every remove and rename of the program goes
// through remove_path and rename_path, which drop the listings they touch,
// so only another program's renaming of that kind goes unseen until the
// folder is listed again.
struct path_lookup_state {
  std::string base;  // the current directory of the listings
  std::map<std::string, folder_listing> folders;  // by folder, relative to base
};
path_lookup_state path_lookup;
// Tests and tools look names up from more than one thread. The lock stays
// outside the record, which a reset puts back while holding it.
std::mutex path_lookup_lock;

// A listing that has grown this large is dropped whole rather than managed.
constexpr size_t MAX_FOLDERS = 256;

std::string lower_ascii(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return out;
}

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

// Reads the folder's entries anew (none when it cannot be listed).
const folder_listing& list_folder(const std::string& dir) {
  if (path_lookup.folders.size() >= MAX_FOLDERS) path_lookup.folders.clear();
  folder_listing& listing = path_lookup.folders[dir];
  listing.clear();
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return listing;
  while (dirent* e = readdir(d)) listing[lower_ascii(e->d_name)].emplace_back(e->d_name);
  closedir(d);
  for (auto& [key, names] : listing) std::sort(names.begin(), names.end());
  return listing;
}

// The entry of dir whose name equals part without regard to ASCII case; the
// exact spelling wins, then the first match in name order. Empty when none.
//
// Only an exact spelling is taken from a kept listing: it gives the path a
// fresh listing would give even when the entry has gone since (a name with
// no entry is kept as written). Any other answer may have changed, since
// another program may have added an entry (perhaps one of the exact
// spelling), so the folder is listed anew for it.
std::string match_entry(const std::string& dir, const std::string& part) {
  const std::string key = lower_ascii(part);
  auto known = path_lookup.folders.find(dir);
  if (known != path_lookup.folders.end()) {
    auto found = known->second.find(key);
    if (found != known->second.end() &&
        std::find(found->second.begin(), found->second.end(), part) != found->second.end()) {
      return part;
    }
  }
  const folder_listing& listing = list_folder(dir);
  auto found = listing.find(key);
  if (found == listing.end()) return {};
  const std::vector<std::string>& names = found->second;
  if (std::find(names.begin(), names.end(), part) != names.end()) return part;
  return names.front();
}

// Listings belong to the current directory they were made in.
void follow_current_directory() {
  char cwd[PATH_MAX];
  const char* now = getcwd(cwd, sizeof cwd) ? cwd : "";
  if (path_lookup.base == now) return;
  path_lookup = {};
  path_lookup.base = now;
}

// Drops the listing of the folder that holds path, and those of path itself
// and every folder below it (a folder removed or renamed takes them along).
void forget(const std::string& path) {
  size_t slash = path.rfind('/');
  path_lookup.folders.erase(slash == std::string::npos ? std::string() : path.substr(0, slash));
  path_lookup.folders.erase(path);
  const std::string below = path + '/';
  auto it = path_lookup.folders.lower_bound(below);
  while (it != path_lookup.folders.end() && it->first.starts_with(below)) {
    it = path_lookup.folders.erase(it);
  }
}

}  // namespace

namespace detail {
void reset_path_lookup() {
  std::lock_guard<std::mutex> hold(path_lookup_lock);
  path_lookup = {};
}
}  // namespace detail

bool resolve_path(const char* name, std::string& out) {
  out.clear();
  std::vector<std::string> parts;
  if (!name || !split_components(name, parts)) return false;
  std::lock_guard<std::mutex> hold(path_lookup_lock);
  follow_current_directory();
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

int remove_path(const std::string& path) {
  int result = std::remove(path.c_str());
  std::lock_guard<std::mutex> hold(path_lookup_lock);
  forget(path);
  return result;
}

int rename_path(const std::string& from, const std::string& to) {
  int result = std::rename(from.c_str(), to.c_str());
  std::lock_guard<std::mutex> hold(path_lookup_lock);
  forget(from);
  forget(to);
  return result;
}

}  // namespace plat
