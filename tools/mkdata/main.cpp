// mkdata [folder]: writes the game's installation data into the folder
// (default: the build folder's data), creating it when needed.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "core/ko_core.h"
#include "tools/mkdata/installation.h"

namespace {

// The core modules the picture writer allocates through, started as the
// game starts them, with every report off; the tool writes files itself.
struct core_modules {
  KO_CORE_SETUP setup;
  core_modules() {
    setup.files = false;
    ko_core_start(&setup);
  }
  ~core_modules() { ko_core_stop(); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: mkdata [folder]\n");
    return 2;
  }
  const char* folder = argc == 2 ? argv[1] : MKDATA_DEFAULT_DIR;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (chdir(folder) != 0) {
    std::fprintf(stderr, "mkdata: cannot enter %s\n", folder);
    return 1;
  }
  core_modules core;
  if (!mkdata::write_installation()) {
    std::fprintf(stderr, "mkdata: could not write the data into %s\n", folder);
    return 1;
  }
  return 0;
}
