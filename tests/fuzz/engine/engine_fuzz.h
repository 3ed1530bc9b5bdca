// Shared harness of the engine's fuzz targets: the input becomes a file in a
// scratch directory, the core modules run, and the engine's process-ending
// errors come back to the harness through the headless exit hook; whatever
// the run left allocated is released afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "core/ko_core.h"
#include "engine/engine_state.h"
#include "platform/headless/headless.h"
#include "tests/fuzz/core_fuzz_env.h"
#include "tools/assets/bytes.h"
#include "tools/assets/engine_pcx.h"

namespace engine_fuzz {

struct process_ended {};

inline void end_process(int) { throw process_ended{}; }

// One scratch directory for the process, removed when it exits.
inline void enter_scratch_directory() {
  fuzz_enter_scratch_dir();
  plat::headless::set_exit_hook(end_process);
}

inline void write_picture(const char* name, int32_t width, int32_t height) {
  assets::engine_pcx_picture p;
  p.width = width;
  p.height = height;
  p.pixels.assign(size_t(width) * height, 7);
  assets::write_file(name, assets::engine_pcx_bytes(p));
}

// Runs one input through fn, then frees every block still tracked.
template <typename F>
void run(const uint8_t* data, size_t size, const char* file_name, F fn) {
  static KO_CORE_SETUP core_setup;
  ko_core_start(&core_setup);
  assets::write_file(file_name, std::string(reinterpret_cast<const char*>(data), size));
  try {
    fn();
  } catch (const process_ended&) {
  }
  ko_core_stop([] {
    while (void* block = ko_list_pop_last(mem.ko_mem_blocks)) {
      auto* record = static_cast<KO_MEM_ELE*>(block);
      ko_list_append(mem.ko_mem_blocks, record);
      ko_mem_free(record->ptr);
    }
  });
  // The engine forgets what was just freed: the next input starts from the
  // program's start state.
  engine_reset_state();
  plat::headless::reset();
}

}  // namespace engine_fuzz
