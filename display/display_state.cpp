/*
 * Overwrites the shared records with empty ones, then runs the resets for state kept elsewhere.
 */
#include "display/display_state.h"

#include "display/internal/backends.h"
#include "display/internal/dsp_state.h"
#include "display/internal/file_state.h"

void display_reset_state() {
  dsp = {};
  dsp_screen = {};
  dsp_dd = {};
  win = {};
  splash = {};
  // This assignment also deletes the pair table, which rgb_pairs owns.
  backend = {};
  palette8_reset_state();
  present_reset_state();
  window_reset_state();
  timer_reset_state();
  display_hooks_reset_state();
}
