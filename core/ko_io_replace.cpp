// Replacing a disk file whole, so that neither a failed write nor a crash
// or power loss at any moment can leave it empty, cut or lost.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/internal/io_lines.h"
#include "core/ko_error.h"
#include "core/ko_io.h"
#include "platform/plat.h"

namespace {

bool write_all(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= size_t(n);
  }
  return true;
}

// Fills the new file and has it on the disk, with the old file's permission
// bits (a file without an old one keeps those it was created with).
bool fill_new(int fd, const void* bytes, size_t size, const struct stat* old) {
  bool ok = (!old || fchmod(fd, old->st_mode & 07777) == 0) &&
            write_all(fd, static_cast<const char*>(bytes), size) && fsync(fd) == 0;
  return close(fd) == 0 && ok;
}

// Has the folder's entries on the disk, so that the rename survives too.
void sync_folder(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

int fail(int32_t code, const char* name) {
  ko_error_set_detail("%s", name);
  ko_io_fail(code);
  return 0;
}

}  // namespace

int ko_io_disk_replace(const char* name, const void* bytes, size_t size) {
  std::string path;
  if (!ko_io_disk_path(name, path) || (!bytes && size > 0)) return 0;
  ko_io_forget_lines();
  const std::string new_path = path + ".new";
  struct stat old;
  const bool had_old = stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  // A new file left by an earlier failure is overwritten; a folder in its
  // place makes the replacement fail.
  int fd = open(new_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return 0;
  if (!fill_new(fd, bytes, size, had_old ? &old : nullptr)) {
    plat::remove_path(new_path);
    return fail(KO_IO_ERR_WRITE, name);
  }
  if (plat::rename_path(new_path, path) != 0) {
    plat::remove_path(new_path);
    return fail(KO_IO_ERR_RENAME, name);
  }
  sync_folder(path);
  return 1;
}
