// Shared harness of the engine's fuzz targets: the input becomes a file in a
// scratch directory, the core modules run, and the engine's process-ending
// errors come back to the harness through the headless exit hook; whatever
// the run left allocated is released afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "core/ko_core.h"
#include "engine/background.h"
#include "engine/map.h"
#include "engine/transp.h"
#include "engine/world.h"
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
  reset_world_settings();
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
  // The engine's pointers to what was just freed.
  tiles = nullptr;
  sprites = nullptr;
  bitmap_index = nullptr;
  sprite_bitmaps = nullptr;
  animated_bitmap_index = nullptr;
  mov_cell_index = nullptr;
  Ani_Objects_Index = nullptr;
  objects = nullptr;
  Object_EStuff = nullptr;
  world = nullptr;
  tiles_obj = nullptr;
  tile_buffer = nullptr;
  background_picture = {};
  background_resized = {};
  for (uint8_t*& t : transp_tables) t = nullptr;
  transp_count = 0;
  full_light_row = nullptr;
  plat::headless::reset();
}

}  // namespace engine_fuzz
