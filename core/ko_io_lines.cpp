#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "core/internal/io_lines.h"
#include "core/ko_io.h"

namespace {

// What tells one version of a disk file from another.
struct disk_identity {
  int64_t device = -1;
  int64_t inode = -1;
  int64_t size = -1;
  int64_t modified_ns = -1;
  int64_t changed_ns = -1;
  bool operator==(const disk_identity&) const = default;
};

// A file's lines as the getters last read them.
struct kept_file {
  std::string name;  // as the getter was given it
  int32_t entry = 0;  // archive member, or 0 for a disk file
  disk_identity disk;
  // The real path, when the name is spelt as it stands on the disk: then the
  // lookup would give the same path again (see plat::resolve_path), and the
  // file is checked without it.
  std::string path;
  bool trusted = false;  // false: read anew at the next get
  std::vector<std::string> lines;
};

struct io_lines_state {
  std::vector<kept_file> files;  // in the order they were read
};
io_lines_state ko_io_lines;

// Few files are read by key at a time: the level file, the texts, the settings.
constexpr size_t MAX_KEPT_FILES = 8;
// A file changed this shortly before it was read may change again within the
// same tick of the file system's clock, leaving its times as they were.
constexpr int64_t SETTLED_NS = 100'000'000;

int64_t ns_of(const timespec& t) { return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

disk_identity identity_of(const struct stat& st) {
  return {int64_t(st.st_dev), int64_t(st.st_ino), int64_t(st.st_size), ns_of(st.st_mtim),
          ns_of(st.st_ctim)};
}

// The identity of the disk file at the path, or none (all -1).
disk_identity disk_file_at(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {};
  return identity_of(st);
}

// The identity of the disk file that the name opens.
disk_identity disk_file_of(const char* name) {
  std::string path;
  return ko_io_disk_path(name, path) ? disk_file_at(path) : disk_identity{};
}

// The name's real path when every component of it is spelt as on the disk
// (the path then ends the name, '\' written as '/'); else empty.
std::string exact_path(const char* name) {
  std::string path, written = name;
  if (!ko_io_disk_path(name, path)) return {};
  std::replace(written.begin(), written.end(), '\\', '/');
  if (!written.ends_with(path)) return {};
  size_t start = written.size() - path.size();
  return start == 0 || written[start - 1] == '/' ? path : std::string();
}

bool settled(const disk_identity& disk) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  int64_t last = disk.modified_ns > disk.changed_ns ? disk.modified_ns : disk.changed_ns;
  return ns_of(now) - last >= SETTLED_NS;
}

// Whether the kept lines are still those that opening the name would read.
bool still_current(const kept_file& kept) {
  if (!kept.trusted) return false;
  int32_t entry = ko_io_member_entry(kept.name.c_str());
  if (entry != 0 || kept.entry != 0) return entry == kept.entry;
  if (!kept.path.empty()) return kept.disk == disk_file_at(kept.path);
  return kept.disk == disk_file_of(kept.name.c_str());
}

// Opens and reads the whole file; false when it cannot be opened.
bool read_file(const char* name, kept_file& kept) {
  KO_FILE* file = ko_io_fopen(name, "rb");
  if (!file) return false;
  kept.entry = file->entry;
  struct stat st;
  if (file->entry == 0 && fstat(fileno(file->fp), &st) == 0) {
    kept.disk = identity_of(st);
    kept.path = exact_path(name);
  }
  char line[KO_IO_LINE_SIZE];
  while (ko_io_fgets(line, sizeof line, file)) kept.lines.emplace_back(line);
  ko_io_fclose(file);
  kept.trusted = kept.entry != 0 || (kept.disk.inode >= 0 && settled(kept.disk));
  return true;
}

}  // namespace

const std::vector<std::string>* ko_io_text_lines(const char* name) {
  std::vector<kept_file>& files = ko_io_lines.files;
  for (size_t i = 0; name && i < files.size(); ++i) {
    if (files[i].name != name) continue;
    if (still_current(files[i])) return &files[i].lines;
    files.erase(files.begin() + long(i));
    break;
  }
  kept_file kept;
  if (!read_file(name, kept)) return nullptr;
  kept.name = name;
  if (files.size() >= MAX_KEPT_FILES) files.erase(files.begin());
  files.push_back(std::move(kept));
  return &files.back().lines;
}

void ko_io_forget_lines() { ko_io_lines = {}; }
