// Nudging the table and tilt: five nudges within half a second of the first
// tilt the table for eight seconds or until a ball is lost.
#pragma once

#include <cstdint>

enum { NUDGE_LEFT = 1, NUDGE_RIGHT = 2 };

constexpr uint32_t NUDGE_WINDOW_MS = 500;
constexpr uint32_t NUDGE_COOLDOWN_MS = 10;
constexpr int NUDGES_TO_TILT = 5;

// The nudges and the tilt; tilt_reset puts it all back.
struct tilt_state {
  int16_t tilted = 0;
  uint32_t tilt_end = 0;
  int16_t nudge_count = 0;
  uint32_t nudge_window_end = 0;
  uint32_t nudge_cooldown_end = 0;
};

extern tilt_state tilt;

void nudge_side(int direction);
void nudge_forward();
void tilt_start();
