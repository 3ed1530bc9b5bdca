// A fixture table driven through the real game step by the play harness:
// each tick advances the virtual clock by 10 ms and calls game_tick, with the
// control slots of the player record set by the test.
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
#include "tests/support/play_harness.h"

class rules_test : public table_test, public play_harness {
 protected:
  rules_test() : play_harness(false) {}

  static constexpr uint32_t START_MS = 1000000;
  static constexpr int LOCK_TICKS = 51;  // the plunger's 500 ms lock has passed

  void SetUp() override {
    table_test::SetUp();
    plat::headless::set_ticks(START_MS);
    plat::srand(1);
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

  static int count_log(const std::string& prefix) {
    int n = 0;
    for (const std::string& l : game_hook_log())
      if (l.rfind(prefix, 0) == 0) ++n;
    return n;
  }
};
