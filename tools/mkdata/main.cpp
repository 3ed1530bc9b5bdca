// mkdata [folder]: writes the game's installation data into the folder
// (default: the build folder's data), creating it when needed.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "installation.h"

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
  if (!mkdata::write_installation()) {
    std::fprintf(stderr, "mkdata: could not write the data into %s\n", folder);
    return 1;
  }
  return 0;
}
