// Starts the core modules afresh the way the program does (error, list,
// memory, string) with every report switch off, and shuts them down
// afterwards. The message-box log of the headless backend is emptied first.
#pragma once

#include "core/core_state.h"
#include "core/ko_core.h"
#include "platform/headless/headless.h"

struct core_env {
  KO_CORE_SETUP setup = without_files();
  KO_MEM_SETUP& mem_setup = setup.mem;
  int mem_deinit_result = -1;

  core_env() {
    plat::headless::reset_boxes();
    core_reset_state();
    ko_core_start(&setup);
  }
  ~core_env() { shutdown(); }
  core_env(const core_env&) = delete;
  core_env& operator=(const core_env&) = delete;

  // Shuts down early (once); the result of the allocator's deinit is kept.
  void shutdown() {
    if (mem_deinit_result != -1) return;
    mem_deinit_result = ko_core_stop() == KO_CORE_MEMORY ? 0 : 1;
  }

 private:
  static KO_CORE_SETUP without_files() {
    KO_CORE_SETUP s;
    s.files = false;
    return s;
  }
};
