/*
 * Runs the modules' inits and deinits in opposite orders, keeping the first failure; one flag
 * carries over from start to stop.
 */
#include "core/ko_core.h"

#include "core/internal/state_parts.h"

namespace {

struct core_state {
  bool files_started = false;
};

core_state core;

// Keeps the first failure of a sequence of module results.
struct first_failure {
  KO_CORE_MODULE module = KO_CORE_OK;
  void check(int result, KO_CORE_MODULE m) {
    // A result of 0 is failure; if lists and then strings fail, KO_CORE_LIST stays.
    if (result == 0 && module == KO_CORE_OK) module = m;
  }
};

}  // namespace

KO_CORE_MODULE ko_core_start(KO_CORE_SETUP* setup) {
  core = {};
  first_failure f;
  f.check(ko_error_init(&setup->error), KO_CORE_ERROR);
  f.check(ko_list_init(&setup->list), KO_CORE_LIST);
  f.check(ko_mem_init(&setup->mem), KO_CORE_MEMORY);
  f.check(ko_str_init(&setup->str), KO_CORE_STRING);
  if (setup->files) {
    // Set before ko_io_init, so the layer is stopped even when its archive fails to load.
    core.files_started = true;
    f.check(ko_io_init(&setup->io), KO_CORE_FILES);
  }
  return f.module;
}

KO_CORE_MODULE ko_core_stop(void (*before_memory)()) {
  first_failure f;
  if (core.files_started) f.check(ko_io_deinit(), KO_CORE_FILES);
  // Cleared so that a second stop skips the file layer.
  core = {};
  f.check(ko_str_deinit(), KO_CORE_STRING);
  if (before_memory) before_memory();
  f.check(ko_mem_deinit(), KO_CORE_MEMORY);
  f.check(ko_list_deinit(), KO_CORE_LIST);
  f.check(ko_error_deinit(), KO_CORE_ERROR);
  return f.module;
}

void ko_core_reset_state() { core = {}; }
