// mkdata [folder]: writes the game's installation data into the folder
// (default: the build folder's data), creating it when needed.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "core/ko_error.h"
#include "core/ko_list.h"
#include "core/ko_mem.h"
#include "core/ko_str.h"
#include "tools/mkdata/installation.h"

namespace {

// The core modules the picture writer allocates through, started as the
// game starts them, with every report off.
struct core_modules {
  KO_ERROR_SETUP error_setup{0};
  KO_LIST_SETUP list_setup{0};
  KO_MEM_SETUP mem_setup{0};
  KO_STR_SETUP str_setup{0};
  core_modules() {
    ko_error_init(&error_setup);
    ko_list_init(&list_setup);
    ko_mem_init(&mem_setup);
    ko_str_init(&str_setup);
  }
  ~core_modules() {
    ko_str_deinit();
    ko_mem_deinit();
    ko_list_deinit();
    ko_error_deinit();
  }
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
