// Shared set-up of the fuzz targets: a scratch working directory made
// once, and the core modules started afresh for every input.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/ko_core.h"
#include "platform/headless/headless.h"

// Pass corpus folders as absolute paths: the target leaves the directory it
// was started in.
inline void fuzz_enter_scratch_dir() {
  static std::string scratch;
  if (!scratch.empty()) return;
  const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string pattern = std::string(base) + "/kofuzz-XXXXXX";
  if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) abort();
  scratch = pattern;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
  });
}

inline void fuzz_write(const char* name, const uint8_t* data, size_t size) {
  FILE* fp = fopen(name, "wb");
  if (!fp) abort();
  fwrite(data, 1, size, fp);
  fclose(fp);
}

struct fuzz_core {
  char archive_name[55] = "TABLEPAK.DAT";
  char settings_name[55] = "setup.ini";
  KO_CORE_SETUP setup;
  int io_result = 0;

  explicit fuzz_core(bool with_archive) {
    fuzz_enter_scratch_dir();
    plat::headless::reset_boxes();
    setup.io.archive_name = with_archive ? archive_name : nullptr;
    setup.io.settings_name = settings_name;
    io_result = ko_core_start(&setup) == KO_CORE_FILES ? 0 : 1;
  }
  ~fuzz_core() {
    // Everything the file layer took must be back.
    if (ko_core_stop() == KO_CORE_MEMORY) abort();
  }
};
