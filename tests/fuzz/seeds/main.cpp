// write_fuzz_seeds FOLDER: writes the seed corpus of every fuzz target into
// FOLDER/<target>/, replacing whatever the folder held.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/fuzz/seeds/seeds.h"

namespace {

// Clears the folder given on the command line and runs the writers in turn; they call seed, which
// puts one file under corpus_root. main must therefore set corpus_root before the first writer
// runs.
std::filesystem::path corpus_root;

}  // namespace

void seed(const std::string& target, const std::string& name, const std::string& bytes) {
  const std::filesystem::path folder = corpus_root / target;
  std::filesystem::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
    std::exit(1);
  }
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  corpus_root = argv[1];
  // A folder that does not exist yet is no error here; seed creates the ones it needs.
  std::filesystem::remove_all(corpus_root);
  for (auto write : {core_seeds, pcx_seeds, engine_seeds, game_seeds}) write();
  return 0;
}
