// Start-up and shutdown of the core modules in the program's order: the
// error registry, lists, the tracking allocator and strings, then the file
// layer with the resource archive; shutdown runs the other way round.
#pragma once

#include <cstdint>

#include "core/ko_error.h"
#include "core/ko_io.h"
#include "core/ko_list.h"
#include "core/ko_mem.h"
#include "core/ko_str.h"

// The modules' set-up records. Like each of them, it stays the caller's and
// must live as long as the core runs: the modules read their records then.
struct KO_CORE_SETUP {
  KO_ERROR_SETUP error{0};
  KO_LIST_SETUP list{0};
  KO_MEM_SETUP mem{0};
  KO_STR_SETUP str{0};
  KO_IO_SETUP io{0, nullptr, nullptr};  // no archive: the disk alone
  bool files = true;                    // start the file layer after the four modules
};

// The core module whose init or deinit reported failure.
enum KO_CORE_MODULE : int32_t {
  KO_CORE_OK = 0,
  KO_CORE_ERROR,
  KO_CORE_LIST,
  KO_CORE_MEMORY,
  KO_CORE_STRING,
  KO_CORE_FILES,
};

// Starts every module, also past a failing one (without its archive the file
// layer still serves the disk), and names the first that failed.
KO_CORE_MODULE ko_core_start(KO_CORE_SETUP* setup);

// Stops the file layer (closing files left open), strings, the allocator
// (which fails when blocks are still allocated), lists and the error
// registry, and names the first module that failed. `before_memory`, when
// given, runs after the file layer has closed and before the allocator
// stops, while every block record is still there.
KO_CORE_MODULE ko_core_stop(void (*before_memory)() = nullptr);
