// F9: the screen buffer saved as the first free "Snap%04d.pcx" of the
// current directory. The picture is written to a file of its own first and
// then linked to its name, which fails when that name exists, so a snapshot
// never replaces a file and a failed write leaves nothing behind.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "display/internal/dsp_state.h"

namespace {

bool exists(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

enum class outcome { written, taken, failed };

outcome write_as(const std::string& path, int n) {
  char part_name[32];
  std::snprintf(part_name, sizeof part_name, "Snap%04d.part", n);
  std::string part_path;
  if (!plat::resolve_path(part_name, part_path)) return outcome::failed;
  plat::remove_path(part_path);
  if (!ko_img_save_pcx(&dsp_screen.screen_buffer, part_name, nullptr)) {
    plat::remove_path(part_path);
    return outcome::failed;
  }
  int linked = ::link(part_path.c_str(), path.c_str());
  int error = errno;
  plat::remove_path(part_path);
  if (linked == 0) return outcome::written;
  return error == EEXIST ? outcome::taken : outcome::failed;
}

}  // namespace

int32_t ko_dsp_snapshot() {
  for (int n = 0; n < 10000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "Snap%04d.pcx", n);
    std::string path;
    if (!plat::resolve_path(name, path)) return 0;
    if (exists(path)) continue;
    outcome o = write_as(path, n);
    if (o == outcome::written) return 1;
    if (o == outcome::failed) return 0;
  }
  ko_win_msgbox(
      "Sorry, there are already 10000 snapshots in this directory. Please delete a few of them if you want to take "
      "new ones.",
      nullptr, 0);
  return 0;
}
