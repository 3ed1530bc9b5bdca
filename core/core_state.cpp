/*
 * Runs each core module's own reset in turn.
 */
#include "core/core_state.h"

#include "core/internal/io_lines.h"
#include "core/internal/state_parts.h"

void core_reset_state() {
  core_hooks_reset_state();
  ko_core_reset_state();
  // ko_io_reset_state leaves the kept lines alone, so they go separately.
  ko_io_forget_lines();
  ko_io_reset_state();
  ko_str_reset_state();
  ko_mem_reset_state();
  ko_list_reset_state();
  ko_error_reset_state();
}
