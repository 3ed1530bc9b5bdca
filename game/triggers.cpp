/*
 * Passes messages between table elements as a pair of 16-bit ids. deliver_msg hands the pair to
 * targets, lights, animations, extra ball, multiball and delays in turn, and each receiver
 * compares it with the ids in its records. A delay that reaches its count sends its own message
 * from inside that call, so deliveries can nest. Elements change state in the shared table, rules
 * and play records.
 */
#include "game/internal/triggers.h"

#include "engine/objects.h"
#include "engine/world.h"
#include "game/game_rules.h"
#include "game/game_settings.h"
#include "game/internal/elements.h"
#include "game/table.h"

namespace {

// An entry acts on (a, b) when it equals a, or equals b while a is set.
bool entry_matches(int16_t t, int16_t a, int16_t b) { return (t == a && t != 0) || (t == b && a != 0); }

int16_t msg16(int32_t msg) { return static_cast<int16_t>(msg); }

bool tile_in_table(int64_t tile) { return tile >= 0 && tile < TILE_TABLE_SIZE; }

// Every cell drawn with the light's tile shows the picture of its state.
void light_show_state(const light_rec& l) {
  // The sum is taken in 64 bits, so a large TileOn cannot overflow before the range check.
  int64_t shown = static_cast<int64_t>(l.TileOn) + l.state;
  if (!level.tiles || !tile_in_table(l.display_tile) || !tile_in_table(shown)) return;
  level.tiles[l.display_tile].up_bitmap = level.tiles[shown].up_bitmap;
}

}  // namespace

// Delays come last, so a follow-up message they send starts after the other receivers have handled
// this one.
void deliver_msg(int16_t a, int16_t b) {
  targets_receive_msg(a, b);
  lights_receive_msg(a, b);
  anims_receive_msg(a, b);
  extraball_receive_msg(a, b);
  multiball_receive_msg(a, b);
  delays_receive_msg(a, b);
}

void delay_send_msg(int delay) {
  int16_t msg = msg16(table.delays[delay].Msg);
  deliver_msg(msg, msg);
}

// A sending target adds the message of its current state as the second id; other roles send Msg
// twice.
void target_send_msg(int target) {
  const target_rec& t = table.targets[target];
  int16_t second = t.role == TARGET_SEND ? msg16(t.state_msg[t.state]) : msg16(t.Msg);
  deliver_msg(msg16(t.Msg), second);
}

void teleporter_send_msg(int teleporter) {
  int16_t m = msg16(table.teleporters[teleporter].Msg);
  deliver_msg(m, m);
}

void targets_receive_msg(int16_t a, int16_t b) {
  for (int i = 0; i < table.target_count; ++i) {
    const target_rec& t = table.targets[i];
    if (t.role != TARGET_RECEIVE) continue;
    // A receiving target listens for the message of its current state, so the id it answers to can
    // change after each advance. An id of 0 matches nothing here.
    int16_t m = msg16(t.state_msg[t.state]);
    if ((m == a && a != 0) || (m == b && b != 0)) target_advance_state(i);
  }
}

void lights_receive_msg(int16_t a, int16_t b) {
  for (int i = 0; i < table.light_count; ++i) {
    light_rec& l = table.lights[i];
    for (int k = 0; k < l.NoTriggers; ++k) {
      if (!entry_matches(l.trigger[k], a, b)) continue;
      // The picture is set before the advance, so the tile shows the state the light had when the
      // message came. Two matching entries advance it twice.
      light_show_state(l);
      light_advance_state(i);
    }
  }
}

void anims_receive_msg(int16_t a, int16_t b) {
  if (a == 0) return;
  for (int i = 0; i < table.anim_count; ++i) {
    const anim_rec& an = table.anims[i];
    int16_t t = msg16(an.Trigger);
    if (t == a || t == b) element_animate(an.object, an.animation, an.Loop);
  }
}

// The extra ball is granted while balls_left is below the table's ball setting; at the limit the
// message has no effect and shows no text.
void extraball_receive_msg(int16_t a, int16_t b) {
  for (int k = 0; k < table.extraball_triggers.NoTriggers; ++k) {
    if (!entry_matches(table.extraball_triggers.trigger[k], a, b)) continue;
    if (rules.balls_left < setup.table_balls) {
      rules.balls_left += 1;
      lcd_show("Extraball!", 1000);
    }
  }
}

void multiball_receive_msg(int16_t a, int16_t b) {
  for (int k = 0; k < table.multiball_triggers.NoTriggers; ++k) {
    if (!entry_matches(table.multiball_triggers.trigger[k], a, b)) continue;
    launcher_load_ball();
    lcd_show("Multiball!", 1000);
  }
}

void delays_receive_msg(int16_t a, int16_t b) {
  for (int i = 0; i < table.delay_count; ++i) {
    delay_rec& d = table.delays[i];
    for (int k = 0; k < d.NoTriggers; ++k) {
      if (!entry_matches(d.trigger[k], a, b)) continue;
      // With Count = 3 the third hit sends and the fourth does not, until the 16-bit counter wraps
      // round to 3 again. Counting before sending means a delay triggered by its own message is
      // already past Count and does not send again.
      d.hits = static_cast<uint16_t>(d.hits + 1);
      if (d.hits == d.Count) delay_send_msg(i);
    }
  }
}

// A cycling light runs 0 to NoStates - 1 and restarts. With three states a ping-pong light goes 0,
// 1, 2, 1, 0, turning at both ends.
void light_advance_state(int light) {
  light_rec& l = table.lights[light];
  if (l.state_type == STATE_CYCLE) {
    l.state += 1;
    if (l.state + 1 > l.NoStates) l.state = 0;
  } else if (l.state_type == STATE_PINGPONG_LIGHT) {
    if (l.direction == 1) {
      l.state += 1;
      if (l.state + 1 >= l.NoStates) l.direction = 0;
    } else {
      if (l.state > 0) l.state -= 1;
      if (l.state == 0) l.direction = 1;
    }
  }
}

// Wraps and turns use up activations, limited by Cycle. Cycling with NoStates = 2 and Cycle = 1
// gives 0, 1, 0, 1, 2 and then stays at 2. A ping-pong target with no activations left runs on in
// its direction and stops at NoStates or 0.
void target_advance_state(int target) {
  target_rec& t = table.targets[target];
  if (t.state_type == STATE_CYCLE) {
    t.state += 1;
    if (t.state + 1 > t.NoStates) {
      if (t.activations < t.Cycle) {
        t.activations += 1;
        t.state = 0;
      } else {
        t.state = static_cast<int16_t>(t.NoStates);
      }
    }
  } else if (t.state_type == STATE_PINGPONG_TARGET) {
    if (t.direction == 1) {
      if (t.state < t.NoStates) t.state += 1;
      if (t.state + 1 >= t.NoStates && t.activations < t.Cycle) {
        t.activations += 1;
        t.direction = 0;
      }
    } else {
      if (t.state > 0) t.state -= 1;
      if (t.state == 0 && t.activations < t.Cycle) {
        t.activations += 1;
        t.direction = 1;
      }
    }
  }
}

// The flag is written either way: in attract mode or with the ball slots full, a call clears it.
void launcher_load_ball() {
  play.ball_in_launcher = !game_hook().attract_active() && rules.balls_in_play < BALL_SLOTS ? 1 : 0;
}
