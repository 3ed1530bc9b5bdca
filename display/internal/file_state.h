// The files whose state is their own, each in a record of its anonymous
// namespace: every call puts its file's record back to its start, for
// display_reset_state.
#pragma once

void palette8_reset_state();       // backends.cpp: the bound 8-bit palette calls, the created flag
void present_reset_state();        // present.cpp: the shown present error
void window_reset_state();         // window.cpp: the sizing guard
void timer_reset_state();          // timer.cpp: the kept minimum period
void display_hooks_reset_state();  // display_hooks.cpp: the installed hooks
