// Shared set-up of the fuzz targets: a scratch working directory made
// once, and the core modules started afresh for every input.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/ko_error.h"
#include "core/ko_io.h"
#include "core/ko_list.h"
#include "core/ko_mem.h"
#include "core/ko_str.h"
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
  KO_ERROR_SETUP error_setup{0};
  KO_LIST_SETUP list_setup{0};
  KO_MEM_SETUP mem_setup{0};
  KO_STR_SETUP str_setup{0};
  char archive_name[55] = "TABLEPAK.DAT";
  char settings_name[55] = "setup.ini";
  KO_IO_SETUP io_setup{0, archive_name, settings_name};
  int io_result = 0;

  explicit fuzz_core(bool with_archive) {
    fuzz_enter_scratch_dir();
    plat::headless::reset_boxes();
    ko_error_init(&error_setup);
    ko_list_init(&list_setup);
    ko_mem_init(&mem_setup);
    ko_str_init(&str_setup);
    if (!with_archive) io_setup.archive_name = nullptr;
    io_result = ko_io_init(&io_setup);
  }
  ~fuzz_core() {
    ko_io_deinit();
    ko_str_deinit();
    // Everything the file layer took must be back.
    if (ko_mem_deinit() != 1) abort();
    ko_list_deinit();
    ko_error_deinit();
  }
};
