/*
 * Counts the display's input activations in file-level state, which each install clears before it
 * hands over the hook.
 */
#include "tests/support/display_hook_recorder.h"

#include "display/display_hooks.h"

namespace {

int32_t calls = 0;
int32_t last = -1;

void record_activate(int32_t on) {
  ++calls;
  last = on;
}

}  // namespace

void install_display_hook_recorder() {
  calls = 0;
  last = -1;
  display_set_hooks({record_activate});
}

int32_t ko_dsp_input_calls() { return calls; }
int32_t ko_dsp_input_last() { return last; }
