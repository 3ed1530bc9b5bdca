// Players: eight control bytes per player, each the OR of one keyboard, one
// mouse and one joystick state byte bound to that slot.
#pragma once

#include <cstdint>

constexpr int KO_PLAYER_SLOTS = 8;

struct KO_PLAYER_SETUP {
  int32_t report;
};

struct KO_PLAYER {
  uint8_t control[KO_PLAYER_SLOTS];
};

enum ko_control_kind { KO_CONTROL_INVALID = -1, KO_CONTROL_KEYBOARD, KO_CONTROL_MOUSE, KO_CONTROL_JOYSTICK };

// Control codes: keyboard scan codes 0..255, mouse from 400, joystick from 500.
constexpr int32_t KO_MOUSE_CODE = 400;
constexpr int32_t KO_JOYSTICK_CODE = 500;

int ko_player_init(KO_PLAYER_SETUP* setup);
void ko_player_shutdown();
int ko_player_register(KO_PLAYER* player);
int ko_player_unregister(KO_PLAYER* player);
int ko_player_assign_controls(KO_PLAYER* player, int32_t code0, int32_t code1, int32_t code2,
                              int32_t code3, int32_t code4, int32_t code5, int32_t code6,
                              int32_t code7);
void ko_player_update_controls();
uint8_t* ko_player_code_to_state(int32_t code);
ko_control_kind ko_player_code_kind(int32_t code);
