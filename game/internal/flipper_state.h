// What all flippers share, kept for the whole run.
#pragma once

#include <cstdint>

struct flipper_state {
  int16_t flipper_sound_armed = 1;  // the next press plays the pressed flipper's sound
  uint32_t flipper_guard_tick = 0;  // until then a falling flipper keeps its current outline
};

extern flipper_state flippers;
