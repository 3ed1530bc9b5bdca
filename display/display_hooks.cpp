#include "display/display_hooks.h"

namespace {
int32_t recorded_calls = 0;
int32_t recorded_last = -1;
void record(int32_t on) {
  ++recorded_calls;
  recorded_last = on;
}
ko_input_activate_fn input_hook = record;
}  // namespace

void ko_dsp_set_input_hook(ko_input_activate_fn fn) { input_hook = fn ? fn : record; }
void ko_dsp_input_activate(int32_t on) { input_hook(on); }
int32_t ko_dsp_input_calls() { return recorded_calls; }
int32_t ko_dsp_input_last() { return recorded_last; }
void ko_dsp_reset_input_calls() {
  recorded_calls = 0;
  recorded_last = -1;
}
