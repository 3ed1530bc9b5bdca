// Starts the core modules the way the program does (error, list, memory,
// string) with every report switch off, and shuts them down afterwards. The
// message-box log of the headless backend is emptied at both ends.
#pragma once

#include "core/ko_error.h"
#include "core/ko_list.h"
#include "core/ko_mem.h"
#include "core/ko_str.h"
#include "platform/headless/headless.h"

struct core_env {
  KO_ERROR_SETUP error_setup{0};
  KO_LIST_SETUP list_setup{0};
  KO_MEM_SETUP mem_setup{0};
  KO_STR_SETUP str_setup{0};
  int mem_deinit_result = -1;

  core_env() {
    plat::headless::reset_boxes();
    ko_error_always_report = 0;
    ko_error_init(&error_setup);
    ko_list_init(&list_setup);
    ko_mem_init(&mem_setup);
    ko_str_init(&str_setup);
  }
  ~core_env() { shutdown(); }

  // Shuts down early (once); the result of the allocator's deinit is kept.
  void shutdown() {
    if (mem_deinit_result != -1) return;
    ko_str_deinit();
    mem_deinit_result = ko_mem_deinit();
    ko_list_deinit();
    ko_error_deinit();
  }
};
