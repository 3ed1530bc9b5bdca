#include "engine/engine_hooks.h"

namespace {

int32_t recorded_close_requests = 0;

void record_close_request() { ++recorded_close_requests; }

engine_close_fn close_hook = record_close_request;

}  // namespace

void engine_set_close_hook(engine_close_fn fn) { close_hook = fn ? fn : record_close_request; }
void engine_call_close_hook() { close_hook(); }
int32_t engine_close_requests() { return recorded_close_requests; }
void engine_reset_close_requests() { recorded_close_requests = 0; }
