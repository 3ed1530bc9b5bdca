#include "ui/internal/ko_input_state.h"

uint8_t ko_input_key_state[KO_INPUT_KEYS] = {};
uint8_t ko_input_mouse_state[KO_INPUT_MOUSE_BYTES] = {};
uint8_t ko_input_joystick_state[KO_INPUT_JOYSTICK_BYTES] = {};
