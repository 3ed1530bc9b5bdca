#include <gtest/gtest.h>

#include "tests/support/core_env.h"
#include "ui/internal/ko_input_state.h"
#include "ui/ko_player.h"
#include "ui/ui_state.h"

namespace {

struct player_env : core_env {
  KO_PLAYER_SETUP setup{0};
  player_env() {
    ui_reset_state();
    ko_player_init(&setup);
  }
  ~player_env() { ko_player_shutdown(); }
};

TEST(Player, CodeRanges) {
  player_env env;
  struct {
    int32_t code;
    ko_control_kind kind;
    uint8_t* byte;
  } cases[] = {
      {0, KO_CONTROL_KEYBOARD, &input.ko_input_key_state[0]},
      {255, KO_CONTROL_KEYBOARD, &input.ko_input_key_state[255]},
      {400, KO_CONTROL_MOUSE, &input.ko_input_mouse_state[0]},
      {437, KO_CONTROL_MOUSE, &input.ko_input_mouse_state[37]},
      {500, KO_CONTROL_JOYSTICK, &input.ko_input_joystick_state[0]},
      {537, KO_CONTROL_JOYSTICK, &input.ko_input_joystick_state[37]},
      {256, KO_CONTROL_INVALID, nullptr},
      {438, KO_CONTROL_INVALID, nullptr},
      {538, KO_CONTROL_INVALID, nullptr},
      {399, KO_CONTROL_INVALID, nullptr},
      {499, KO_CONTROL_INVALID, nullptr},
      {539, KO_CONTROL_INVALID, nullptr},
      {-1, KO_CONTROL_INVALID, nullptr},
      {1000, KO_CONTROL_INVALID, nullptr},
  };
  for (const auto& c : cases) {
    ko_error_code = -1;
    EXPECT_EQ(ko_player_code_kind(c.code), c.kind) << c.code;
    EXPECT_EQ(ko_player_code_to_state(c.code), c.byte) << c.code;
    EXPECT_EQ(ko_error_code, c.byte ? -1 : 2) << c.code;
  }
}

TEST(Player, DefaultsMergeTheThreeDevices) {
  player_env env;
  KO_PLAYER p{};
  ASSERT_EQ(ko_player_register(&p), 1);
  input.ko_input_key_state[57] = 0x80;     // space
  input.ko_input_mouse_state[6] = 0x80;    // button 0
  input.ko_input_joystick_state[2] = 40;   // stick left
  input.ko_input_key_state[203] = 0x80;    // left arrow
  ko_player_update_controls();
  EXPECT_EQ(p.control[6], 0x80);
  EXPECT_EQ(p.control[2], 0xA8);
  EXPECT_EQ(p.control[0], 0);
  input.ko_input_key_state[57] = 0;
  input.ko_input_mouse_state[6] = 0;
  ko_player_update_controls();
  EXPECT_EQ(p.control[6], 0);
}

TEST(Player, AssignmentTouchesOnlyThePointerOfEachCodesDevice) {
  player_env env;
  KO_PLAYER p{};
  ko_player_register(&p);
  // The front end's mouse call for the menus.
  ASSERT_EQ(ko_player_assign_controls(&p, 400, 401, 402, 403, 23, 24, 406, 407), 1);
  ASSERT_EQ(ko_player_assign_controls(&p, 200, 23, 406, 999, 256, 5, 5, 5), 1);
  EXPECT_EQ(ko_error_code, 2);  // the invalid codes left their slots alone
  input.ko_input_key_state[200] = 0x80;
  input.ko_input_key_state[23] = 0x80;
  input.ko_input_mouse_state[1] = 50;  // slot 1 keeps its mouse binding
  input.ko_input_mouse_state[4] = 9;   // slot 4's mouse byte (never set by the device) stays bound
  ko_player_update_controls();
  EXPECT_EQ(p.control[0], 0x80);
  EXPECT_EQ(p.control[1], 0x80 | 50);
  EXPECT_EQ(p.control[4], 0x80 | 9);  // keyboard 'I' from the menu call, mouse 404 kept
  EXPECT_EQ(p.control[3], 0);
}

TEST(Player, LaterPlayersStartUnboundAndUnknownPlayersAreRefused) {
  player_env env;
  KO_PLAYER first{}, second{}, stranger{};
  ko_player_register(&first);
  ko_player_register(&second);
  input.ko_input_key_state[200] = 0x80;
  ko_player_update_controls();
  EXPECT_EQ(first.control[0], 0x80);
  EXPECT_EQ(second.control[0], 0);
  EXPECT_EQ(ko_player_assign_controls(&stranger, 1, 2, 3, 4, 5, 6, 7, 8), 0);
  EXPECT_EQ(ko_error_code, 1);
  EXPECT_EQ(ko_player_unregister(&stranger), 0);
  EXPECT_EQ(ko_player_register(nullptr), 0);
  EXPECT_EQ(ko_error_code, 0);
  // A record registered twice is served and removed as one.
  ko_player_register(&second);
  ko_player_assign_controls(&second, 200, 1, 1, 1, 1, 1, 1, 1);
  ko_player_update_controls();
  EXPECT_EQ(second.control[0], 0x80);
  EXPECT_EQ(ko_player_unregister(&second), 1);
  EXPECT_EQ(ko_player_unregister(&second), 0);
}

// After a shutdown the tables keep what the devices wrote and the module its
// error id; the reset empties the tables in place and forgets the module.
TEST(Player, ResetEmptiesTheTablesInPlaceAndForgetsTheModule) {
  uint8_t* space = nullptr;
  {
    player_env env;
    space = ko_player_code_to_state(57);
    input.ko_input_key_state[57] = 0x80;
    input.ko_input_joystick_state[3] = 9;
    ko_player_code_kind(999);
    ASSERT_GE(ko_error_module, 0);
  }
  ui_reset_state();
  EXPECT_EQ(*space, 0);
  EXPECT_EQ(input.ko_input_joystick_state[3], 0);
  ko_player_code_kind(999);
  EXPECT_EQ(ko_error_module, -1);
}

}  // namespace
