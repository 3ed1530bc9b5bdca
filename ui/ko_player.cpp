/*
 * Combines keyboard, mouse and joystick bytes into each player's control bytes. A list of bindings
 * connects caller-owned KO_PLAYER records to addresses inside the shared input tables.
 * ko_player_init() creates that list and has to come before registering, assigning or updating.
 * Once the devices have filled the tables, ko_player_update_controls() reads through the pointers
 * and overwrites the control bytes. Shutdown frees the bindings but not the players.
 */
#include "ui/ko_player.h"

#include "core/ko_error.h"
#include "core/ko_list.h"
#include "core/ko_mem.h"
#include "ui/internal/ko_input_state.h"
#include "ui/internal/player_state.h"

namespace {

// The player is borrowed, so it must outlive its binding: each update writes through this pointer.
struct KO_PLAYER_BINDING {
  uint8_t* slot[KO_PLAYER_SLOTS][3];  // keyboard, mouse and joystick byte; null adds 0
  KO_PLAYER* player;
};

struct player_state {
  KO_PLAYER_SETUP* player_setup = nullptr;
  int32_t player_id = -1;
  KO_LIST* ko_player_bindings = nullptr;  // in registration order
  bool first_player = false;  // the next registration gets the default bindings
};
player_state players;

const char* const player_texts[] = {
    "Passed a NULL player",
    "Tried to remove a player never registered",
    "Trying to assign control that doesn't exist",
    nullptr,
};

// These are positions in player_texts; keep the two in the same order.
enum { CODE_NULL_PLAYER = 0, CODE_NOT_REGISTERED = 1, CODE_NO_CONTROL = 2 };

void fail(int32_t code) {
  ko_error_fail(players.player_id, code, players.player_setup ? players.player_setup->report : 0);
}

// Index of the code's byte in its device's table, or -1 for an invalid code.
int32_t code_index(int32_t code, ko_control_kind& kind) {
  // Valid codes are 0..255, 400..437 and 500..537, so 503 is joystick byte 3. Codes in the gaps
  // set the kind to invalid and return -1.
  if (code >= 0 && code <= 255) {
    kind = KO_CONTROL_KEYBOARD;
    return code;
  }
  if (code >= KO_MOUSE_CODE && code < KO_MOUSE_CODE + KO_INPUT_MOUSE_BYTES) {
    kind = KO_CONTROL_MOUSE;
    return code - KO_MOUSE_CODE;
  }
  if (code >= KO_JOYSTICK_CODE && code < KO_JOYSTICK_CODE + KO_INPUT_JOYSTICK_BYTES) {
    kind = KO_CONTROL_JOYSTICK;
    return code - KO_JOYSTICK_CODE;
  }
  kind = KO_CONTROL_INVALID;
  return -1;
}

// Does not check the index; callers pass one that code_index() has accepted.
uint8_t* state_byte(ko_control_kind kind, int32_t index) {
  switch (kind) {
    case KO_CONTROL_KEYBOARD: return &input.ko_input_key_state[index];
    case KO_CONTROL_MOUSE: return &input.ko_input_mouse_state[index];
    case KO_CONTROL_JOYSTICK: return &input.ko_input_joystick_state[index];
    default: return nullptr;
  }
}

void bind_defaults(KO_PLAYER_BINDING* binding) {
  const int32_t keys[KO_PLAYER_SLOTS] = {200, 208, 203, 205, 23, 24, 57, 28};
  for (int k = 0; k < KO_PLAYER_SLOTS; ++k) {
    binding->slot[k][KO_CONTROL_KEYBOARD] = &input.ko_input_key_state[keys[k]];
    // Slot k takes byte k of both the mouse and the joystick table, so the slot order follows
    // their layout.
    binding->slot[k][KO_CONTROL_MOUSE] = &input.ko_input_mouse_state[k];
    binding->slot[k][KO_CONTROL_JOYSTICK] = &input.ko_input_joystick_state[k];
  }
}

// Calls fn for every binding of the player; returns how many there were.
template <typename Fn>
int for_each_binding(KO_PLAYER* player, Fn fn) {
  int found = 0;
  // The next node is read after fn returns, so fn must not remove or free the current binding.
  for (KO_LIST_ELE* node = players.ko_player_bindings->head; node; node = node->next) {
    auto* binding = static_cast<KO_PLAYER_BINDING*>(node->data);
    if (binding->player == player) {
      ++found;
      fn(binding);
    }
  }
  return found;
}

KO_PLAYER_BINDING* first_binding(KO_PLAYER* player) {
  KO_PLAYER_BINDING* first = nullptr;
  for_each_binding(player, [&](KO_PLAYER_BINDING* b) {
    if (!first) first = b;
  });
  return first;
}

}  // namespace

int ko_player_init(KO_PLAYER_SETUP* setup) {
  if (!setup) return 0;
  // Only the pointer is kept, so the set-up must stay alive while errors can be reported.
  players.player_setup = setup;
  players.player_id = ko_error_add_module("Player", player_texts);
  ko_list_create(&players.ko_player_bindings);
  players.first_player = true;
  return 1;
}

void ko_player_shutdown() {
  while (void* binding = ko_list_pop_first(players.ko_player_bindings)) ko_mem_free(binding);
  ko_list_destroy(players.ko_player_bindings);
  // With the list gone, ko_player_init() must run again before any call that walks or extends it.
  players.ko_player_bindings = nullptr;
}

// Registering a player twice adds a second binding. Updates run in list order, so the later
// binding's values are the ones that remain.
int ko_player_register(KO_PLAYER* player) {
  if (!player) {
    fail(CODE_NULL_PLAYER);
    return 0;
  }
  auto* binding = static_cast<KO_PLAYER_BINDING*>(ko_mem_malloc(sizeof(KO_PLAYER_BINDING)));
  if (!binding) return 0;
  *binding = {};
  binding->player = player;
  ko_list_append(players.ko_player_bindings, binding);
  // Only the first registration after init gets defaults; other players read zeros until controls
  // are assigned.
  if (players.first_player) {
    bind_defaults(binding);
    players.first_player = false;
  }
  return 1;
}

int ko_player_unregister(KO_PLAYER* player) {
  if (!player) {
    fail(CODE_NULL_PLAYER);
    return 0;
  }
  int removed = 0;
  // Searches again from the head after each removal, which avoids stepping from a freed node and
  // also clears duplicate registrations.
  while (KO_PLAYER_BINDING* binding = first_binding(player)) {
    ko_list_remove(players.ko_player_bindings, binding);
    ko_mem_free(binding);
    ++removed;
  }
  if (!removed) {
    fail(CODE_NOT_REGISTERED);
    return 0;
  }
  return 1;
}

int ko_player_assign_controls(KO_PLAYER* player, int32_t code0, int32_t code1, int32_t code2,
                              int32_t code3, int32_t code4, int32_t code5, int32_t code6,
                              int32_t code7) {
  if (!player) {
    fail(CODE_NULL_PLAYER);
    return 0;
  }
  const int32_t codes[KO_PLAYER_SLOTS] = {code0, code1, code2, code3, code4, code5, code6, code7};
  // A code replaces only its own device's pointer in the slot: assigning key 30 to slot 0 leaves
  // that slot's mouse and joystick bytes bound. An invalid code is reported and skipped, and the
  // call still returns 1 if the player is registered.
  int found = for_each_binding(player, [&](KO_PLAYER_BINDING* binding) {
    for (int k = 0; k < KO_PLAYER_SLOTS; ++k) {
      ko_control_kind kind;
      int32_t index = code_index(codes[k], kind);
      if (index < 0) {
        fail(CODE_NO_CONTROL);
        continue;
      }
      binding->slot[k][kind] = state_byte(kind, index);
    }
  });
  if (!found) {
    fail(CODE_NOT_REGISTERED);
    return 0;
  }
  return 1;
}

void ko_player_update_controls() {
  for (KO_LIST_ELE* node = players.ko_player_bindings->head; node; node = node->next) {
    auto* binding = static_cast<KO_PLAYER_BINDING*>(node->data);
    for (int k = 0; k < KO_PLAYER_SLOTS; ++k) {
      uint8_t value = 0;
      // A key byte of 0x80 and a mouse byte of 0x05 give 0x85, so any device can hold a control
      // down.
      for (uint8_t* byte : binding->slot[k])
        if (byte) value |= *byte;
      binding->player->control[k] = value;
    }
  }
}

// The result points into the live table, so the caller sees later changes without asking again.
uint8_t* ko_player_code_to_state(int32_t code) {
  ko_control_kind kind;
  int32_t index = code_index(code, kind);
  if (index < 0) {
    fail(CODE_NO_CONTROL);
    return nullptr;
  }
  return state_byte(kind, index);
}

ko_control_kind ko_player_code_kind(int32_t code) {
  ko_control_kind kind;
  // code_index() sets kind even on failure, so the return value is defined for every code.
  if (code_index(code, kind) < 0) fail(CODE_NO_CONTROL);
  return kind;
}

void ko_player_reset_state() { players = {}; }
