// The input module's state tables, which the devices fill once per frame and
// the player module reads through pointers.
#pragma once

#include <cstdint>

constexpr int KO_INPUT_KEYS = 256;
constexpr int KO_INPUT_MOUSE_BYTES = 38;
constexpr int KO_INPUT_JOYSTICK_BYTES = 38;

// A reset empties the tables in place: the bindings' pointers stay good.
struct input_state {
  // By scan code: bit 7 set while the key is down.
  uint8_t ko_input_key_state[KO_INPUT_KEYS] = {};
  // Up, down, left, right magnitudes, two unused bytes, then buttons (0x80 while down).
  uint8_t ko_input_mouse_state[KO_INPUT_MOUSE_BYTES] = {};
  uint8_t ko_input_joystick_state[KO_INPUT_JOYSTICK_BYTES] = {};
};
extern input_state input;
