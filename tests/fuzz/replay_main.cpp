// Runs a fuzz target over inputs without libFuzzer, so that the ordinary
// test build compiles every target and replays its seeds under the
// sanitizers. Arguments are files or folders of files, as libFuzzer takes
// them; each file is one input. Every input is read before the target's
// set-up runs, since that may change the working directory.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional in a target, as with libFuzzer.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

struct input {
  std::string name;
  std::string bytes;
};

std::vector<std::filesystem::path> files_named(int argc, char** argv) {
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    if (!std::filesystem::is_directory(argv[i])) {
      files.emplace_back(argv[i]);
      continue;
    }
    std::vector<std::filesystem::path> in_folder;
    for (const auto& e : std::filesystem::recursive_directory_iterator(argv[i]))
      if (e.is_regular_file()) in_folder.push_back(e.path());
    std::sort(in_folder.begin(), in_folder.end());
    files.insert(files.end(), in_folder.begin(), in_folder.end());
  }
  return files;
}

bool read_inputs(const std::vector<std::filesystem::path>& files, std::vector<input>& out) {
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", f.c_str());
      return false;
    }
    out.push_back({f.string(), std::string(std::istreambuf_iterator<char>(in), {})});
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<input> inputs;
  if (!read_inputs(files_named(argc, argv), inputs)) return 1;
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs: give files or folders of files\n");
    return 1;
  }
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  for (const input& in : inputs) {
    std::fprintf(stderr, "%s\n", in.name.c_str());
    // A block of exactly the input's size, so that reading past it is caught.
    std::unique_ptr<uint8_t[]> data(new uint8_t[in.bytes.size()]);
    std::copy(in.bytes.begin(), in.bytes.end(), data.get());
    LLVMFuzzerTestOneInput(data.get(), in.bytes.size());
  }
  std::printf("replayed %zu inputs\n", inputs.size());
  return 0;
}
