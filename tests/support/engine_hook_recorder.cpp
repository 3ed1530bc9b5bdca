/*
 * Counts the engine's close requests through a hook, starting from 0 at each install.
 */
#include "tests/support/engine_hook_recorder.h"

#include "engine/engine_hooks.h"

namespace {

int32_t close_requests = 0;

void record_close() { ++close_requests; }

}  // namespace

void install_engine_hook_recorder() {
  close_requests = 0;
  engine_set_hooks({record_close});
}

int32_t engine_close_requests() { return close_requests; }
