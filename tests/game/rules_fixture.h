// A fixture table driven through the real game step: each tick advances the
// virtual clock by 10 ms and calls game_tick, with the control slots of the
// player record set by the test.
#pragma once

#include "game/ball.h"
#include "game/debug_overlay.h"
#include "game/game_rules.h"
#include "game/game_settings.h"
#include "game/game_tick.h"
#include "game/table.h"
#include "game/table_view.h"
#include "platform/headless/headless.h"
#include "platform/plat.h"
#include "tests/game/table_fixture.h"
#include "tests/support/game_hook_recorder.h"

// Everything the game step, the settings and the view keep between calls.
inline void rules_state_clear() {
  input_player = {};
  game_ticks = 0;
  game_paused = 0;
  step_dt = 0.3;
  plunger_power = 0.0f;
  plunger_locked = 0;
  plunger_lock_end = 0;
  ball_lost_end = 0;
  tilt_end = 0;
  nudge_count = 0;
  nudge_window_end = 0;
  nudge_cooldown_end = 0;
  lcd_box = {64, 2, 256, 16};
  score_box = {3, 25, 68, 10};
  lcd_box_step = -2.0f;
  credit_index = 0;
  credit_next_tick = 0;
  game_end_handled = 0;
  forward_shake = {};
  side_shake = {};
  debug_overlay = 0;
  table_camera = 1.0f;
  table_background = 1;
}

class rules_test : public table_test {
 protected:
  static constexpr uint32_t START_MS = 1000000;
  static constexpr int LOCK_TICKS = 51;  // the plunger's 500 ms lock has passed

  void SetUp() override {
    table_test::SetUp();
    rules_state_clear();
    plat::headless::set_ticks(START_MS);
    plat::srand(1);
  }
  void TearDown() override {
    table_test::TearDown();
    rules_state_clear();
  }

  // A table with a SIMPLE target across the launch lane at z 200 that scores
  // 1000 and 5000 on alternate hits.
  void load_lane_table() {
    add_object(150, 220, 0, 210);
    level_text_file l = level_header();
    l.section("Target_01").key("Type", "SIMPLE").key("Direction", "SEND").key("NoStates", 2)
        .key("Cycle", 100).key("Msg", 4).key("Points_01", 1000).key("LCD_01", "Lane!")
        .key("Snd_01", "lane.wav").key("Points_02", 5000).key("Snd_02", "lane.wav")
        .key("StateType", "CYCLE").key("Line_01", "2,0,5,20,5");
    load(l);
  }

  static void tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      plat::headless::advance(10);
      game_tick();
    }
  }
  static void set_slot(int slot, bool down) { input_player.control[slot] = down ? 0x80 : 0; }
  // Holds a slot for `ticks` ticks, then lets go for one tick.
  static void hold(int slot, int ticks) {
    set_slot(slot, true);
    tick(ticks);
    set_slot(slot, false);
    tick();
  }
  // Waits for the ball in the launcher (and the end of the plunger lock)
  // and launches it at full power.
  static void launch_full() {
    for (int i = 0; i < 1000 && (!ball_in_launcher || plunger_locked); ++i) tick();
    hold(SLOT_PLUNGER, 71);
  }
  // Runs until no ball is in play any more; the ticks run.
  static int run_to_drain(int limit = 5000) {
    int n = 0;
    while (balls_in_play > 0 && n < limit) {
      tick();
      ++n;
    }
    return n;
  }
  static int count_log(const std::string& prefix) {
    int n = 0;
    for (const std::string& l : game_hook_log())
      if (l.rfind(prefix, 0) == 0) ++n;
    return n;
  }
};
