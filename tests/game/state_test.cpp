// game_reset_state puts every record of the game back to its start; a new
// game and the tilt's reset put back only their own records.
#include <gtest/gtest.h>

#include <cstring>

#include "core/ko_list.h"
#include "display/internal/dsp_state.h"
#include "display/rects.h"
#include "game/game_rules.h"
#include "game/game_settings.h"
#include "game/game_state.h"
#include "game/game_tick.h"
#include "game/internal/flipper_state.h"
#include "game/internal/geometry.h"
#include "game/internal/nudge.h"
#include "game/table.h"
#include "game/table_view.h"
#include "tests/game/play_sandbox.h"
#include "tests/game/table_fixture.h"
#include "tests/support/game_hook_recorder.h"

namespace {

// Compares all four fields exactly.
bool same_rect(const KO_RECT& a, const KO_RECT& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// One record of the game, with a function that moves it off its start and one that tells whether
// it is back there. Both are plain function pointers, so the lambdas capture nothing and work on
// the globals.
struct record_case {
  const char* record;
  void (*change)();
  bool (*at_start)();
};

const record_case cases[] = {
    {"table",
     [] {
       table.pop_count = 3;
       std::strcpy(table.level_file, "level\\t.txt");
       table.ball_roll_animation = 4;
       table.balls[9].object = 7;
       table.table_loaded = true;
     },
     [] {
       return table.pop_count == 0 && table.level_file[0] == '\0' && table.ball_roll_animation == -1 &&
              table.balls[9].object == 0 && !table.table_loaded;
     }},
    {"rules",
     [] {
       rules.score = 5;
       rules.game_end_handled = 1;
     },
     [] { return rules.score == 0 && rules.game_end_handled == 0; }},
    {"play",
     [] {
       std::strcpy(play.lcd_text, "Lost");
       play.plunger_locked = 1;
     },
     [] { return play.lcd_text[0] == '\0' && play.plunger_locked == 0; }},
    {"tilt",
     [] {
       tilt.tilted = 1;
       tilt.nudge_count = 4;
     },
     [] { return tilt.tilted == 0 && tilt.nudge_count == 0; }},
    {"setup",
     [] {
       setup.table_camera = 0.0f;
       setup.table_balls = 3;
       setup.table_background = 0;
     },
     [] { return setup.table_camera == 1.0f && setup.table_balls == 5 && setup.table_background == 1; }},
    {"step",
     [] {
       step.input_player.control[SLOT_PLUNGER] = 0x80;
       step.step_dt = 1.0;
       step.lcd_box_step = 4.0f;
     },
     [] {
       return step.input_player.control[SLOT_PLUNGER] == 0 && step.step_dt == 0.3 &&
              step.lcd_box_step == -2.0f;
     }},
    {"table_view",
     [] {
       table_view.lcd_box.x = 1;
       table_view.score_box.w = 136;
       table_view.side_shake.active = 1;
       table_view.debug_overlay = 1;
     },
     [] {
       return same_rect(table_view.lcd_box, {64, 2, 256, 16}) &&
              same_rect(table_view.score_box, {3, 25, 68, 10}) && !table_view.side_shake.active &&
              !table_view.debug_overlay;
     }},
    {"flippers", [] { flippers.flipper_sound_armed = 0; }, [] { return flippers.flipper_sound_armed == 1; }},
    {"geometry", [] { geometry.last_segment_distance = 2.5; },
     [] { return geometry.last_segment_distance == 0.0; }},
    // The installed hooks go back to the game's defaults, which make no sound.
    {"hooks", [] { install_game_hook_recorder(); },
     [] { return game_hook().sound_create("snd\\pop.wav") == nullptr; }},
};

TEST(GameState, TheResetPutsEveryRecordBackToItsStart) {
  for (const record_case& c : cases) {
    // Every row has a reset of its own, so a failure belongs to the record whose name is printed.
    c.change();
    game_reset_state();
    EXPECT_TRUE(c.at_start()) << c.record;
  }
}

TEST(GameState, NewGameStartsTheRulesAndTheTiltAfreshAndKeepsTheRest) {
  // Has to come before the values below, since its constructor resets the game.
  play_sandbox sandbox;
  rules.score = 1200;
  rules.shown_score = 1100;
  rules.balls_in_play = 2;
  rules.game_end_handled = 1;
  tilt.tilted = 1;
  tilt.tilt_end = 7000;
  tilt.nudge_count = 3;
  play.plunger_locked = 1;
  play.ball_lost_end = 4000;
  std::strcpy(play.lcd_text, "Game over");
  // Differs from the default of 5, so balls_left can only reach 3 by way of the setting.
  setup.table_balls = 3;
  game_new();
  EXPECT_EQ(rules.score, 0);
  EXPECT_EQ(rules.shown_score, 0);
  EXPECT_EQ(rules.balls_in_play, 0);
  EXPECT_EQ(rules.game_end_handled, 0);
  EXPECT_EQ(rules.balls_left, 3);
  EXPECT_EQ(tilt.tilted, 0);
  EXPECT_EQ(tilt.tilt_end, 0u);
  EXPECT_EQ(tilt.nudge_count, 0);
  // In the play record the new game puts a ball in the launcher, but the plunger lock, the end of
  // the pause and the LCD text stay as they were set above.
  EXPECT_EQ(play.ball_in_launcher, 1);
  EXPECT_EQ(play.plunger_locked, 1);
  EXPECT_EQ(play.ball_lost_end, 4000u);
  EXPECT_STREQ(play.lcd_text, "Game over");
}

using GameStateLoad = table_test;

// The view's rectangles are registered on the run's first load only; after
// the reset the next load is a first load again.
TEST_F(GameStateLoad, TheFirstLoadAfterTheResetRegistersTheViewRectanglesAgain) {
  // The test makes the registry itself, before the first load adds to it, and destroys it at the
  // end.
  ASSERT_TRUE(ko_list_create(&dsp.rect_registry));
  load(level_header());
  EXPECT_EQ(ko_list_count(dsp.rect_registry), 2);
  load(level_header());
  // Still two: the second load in the same run adds nothing.
  EXPECT_EQ(ko_list_count(dsp.rect_registry), 2);
  table_unload();
  game_reset_state();
  // The reset has put the default hooks back, so the recorder is installed again before the next
  // load.
  install_game_hook_recorder();
  load(level_header());
  // The reset does not empty the registry: the two old entries remain and the load adds two more.
  EXPECT_EQ(ko_list_count(dsp.rect_registry), 4);
  // The rectangles go while the registry still exists, then the list itself. The pointer is
  // cleared so that nothing run later, TearDown included, finds a destroyed list.
  ko_rect_free_all();
  ko_list_destroy(dsp.rect_registry);
  dsp.rect_registry = nullptr;
}

}  // namespace
