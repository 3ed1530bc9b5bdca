// Loading the Haunthall table (level\haunt1.txt) from loose files and from
// the archive, against reading the bytes of the files that the load opens,
// each read whole. The three are timed in turn inside one loop, so that the
// machine's load weighs on them alike; the ratios are printed with the aim.
// Opens and folder listings per load are counted by wrapping the C library's
// fopen and opendir in this program.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/ko_core.h"
#include "game/game_hooks.h"
#include "game/table.h"
#include "platform/plat.h"
#include "tests/support/game_hook_recorder.h"
#include "tools/mkdata/installation.h"

namespace {

constexpr double AIM = 3.0;

// What the wrapped calls saw while counting is on.
struct call_counts {
  bool on = false;
  long opens = 0;
  long listings = 0;
  std::set<std::string> opened;  // every path opened for reading
};
call_counts calls;

}  // namespace

extern "C" FILE* fopen(const char* path, const char* mode) {
  using fopen_fn = FILE* (*)(const char*, const char*);
  static auto real = reinterpret_cast<fopen_fn>(dlsym(RTLD_NEXT, "fopen"));
  if (calls.on) {
    ++calls.opens;
    if (mode && mode[0] == 'r') calls.opened.insert(path);
  }
  return real(path, mode);
}

extern "C" DIR* opendir(const char* path) {
  using opendir_fn = DIR* (*)(const char*);
  static auto real = reinterpret_cast<opendir_fn>(dlsym(RTLD_NEXT, "opendir"));
  if (calls.on) ++calls.listings;
  return real(path);
}

namespace {

// The installation data in a folder of its own, removed at the end.
struct installation {
  std::string dir;
  std::filesystem::path old_dir = std::filesystem::current_path();
  bool written = false;
  installation() {
    char pattern[] = "/tmp/kobench-XXXXXX";
    dir = mkdtemp(pattern);
    std::filesystem::current_path(dir);
    KO_CORE_SETUP core;
    ko_core_start(&core);
    written = mkdata::write_installation();
    ko_core_stop();
    // Files changed a moment ago are read anew at every get (their times may
    // not show the next change yet); the program reads settled data.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ~installation() {
    std::filesystem::current_path(old_dir);
    std::filesystem::remove_all(dir);
  }
};

// One load of the table with the file layer opened for it (with or without
// the archive) and closed after it, as the program's start and end do.
struct table_loader {
  KO_CORE_SETUP core;
  char archive_name[55] = "TABLEPAK.DAT";
  explicit table_loader(bool archive) {
    if (archive) core.io.archive_name = archive_name;
    ko_core_start(&core);
    game_set_hooks(game_quiet_hooks());
  }
  ~table_loader() { ko_core_stop(); }
  static double load() {
    forget_folders();
    auto start = std::chrono::steady_clock::now();
    table_load("level\\haunt1.txt", 319, 199);
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    table_unload();
    return ns;
  }
  // Each load starts with nothing known of the folders, as the first one
  // after the start does: a lookup in another directory makes the path
  // lookup forget the installation's folders.
  static void forget_folders() {
    std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path("/");
    std::string ignored;
    plat::resolve_path("none", ignored);
    std::filesystem::current_path(here);
  }
};

// Reads every file whole; the number of bytes read.
size_t read_whole(const std::vector<std::string>& paths) {
  static std::vector<char> buffer(1 << 20);
  size_t total = 0;
  for (const std::string& path : paths) {
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp) continue;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), fp)) > 0) total += n;
    std::fclose(fp);
  }
  return total;
}

double time_read(const std::vector<std::string>& paths, size_t* bytes) {
  auto start = std::chrono::steady_clock::now();
  *bytes = read_whole(paths);
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// The files a disk load opens, and the opens and listings of one load.
struct load_profile {
  std::vector<std::string> files;
  long opens = 0;
  long listings = 0;
};

load_profile profile(bool archive) {
  table_loader loader(archive);
  table_loader::forget_folders();
  calls = {};
  calls.on = true;
  table_load("level\\haunt1.txt", 319, 199);
  calls.on = false;
  table_unload();
  load_profile p{{calls.opened.begin(), calls.opened.end()}, calls.opens, calls.listings};
  calls = {};
  return p;
}

void BM_table_load(benchmark::State& state) {
  installation data;
  if (!data.written) {
    state.SkipWithError("the installation data could not be written");
    return;
  }
  load_profile disk = profile(false), pak = profile(true);
  double load_disk = 0, load_pak = 0, read = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    {
      table_loader loader(false);
      load_disk += table_loader::load();
    }
    read += time_read(disk.files, &bytes);
    {
      table_loader loader(true);
      load_pak += table_loader::load();
    }
  }
  state.counters["bytes"] = double(bytes);
  state.counters["files"] = double(disk.files.size());
  state.counters["disk_x_read"] = load_disk / read;
  state.counters["archive_x_read"] = load_pak / read;
  const double n = double(state.iterations()), ms = 1e6;
  std::printf("table load from disk: %.1f x reading the bytes (aim %.0f); %.2f ms; %ld opens, %ld listings\n",
              load_disk / read, AIM, load_disk / n / ms, disk.opens, disk.listings);
  std::printf("table load from the archive: %.1f x reading the bytes (aim %.0f); %.2f ms; %ld opens, %ld listings\n",
              load_pak / read, AIM, load_pak / n / ms, pak.opens, pak.listings);
  std::printf("reading the bytes: %zu bytes in %zu files, %.2f ms\n", bytes, disk.files.size(), read / n / ms);
}
BENCHMARK(BM_table_load)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
