// The game step on fixture tables: the plunger, nudges and tilt, lost balls,
// extra balls, the end of a game, pause and shown menus.
#include <gtest/gtest.h>

#include <cstring>

#include "game/flipper.h"
#include "game/internal/nudge.h"
#include "game/internal/triggers.h"
#include "tests/game/rules_fixture.h"

namespace {

struct GameTickTest : rules_test {
  void nudge_forward_five_times() {
    for (int k = 0; k < 5; ++k) hold(SLOT_NUDGE_FORWARD, 1);
  }
  // Plays every ball of the game into the drain.
  void play_out(int balls) {
    for (int n = 0; n < balls; ++n) {
      launch_full();
      run_to_drain();
    }
  }
};

TEST_F(GameTickTest, PlungerIsLockedForHalfASecondAfterTheLoad) {
  load(level_header());
  EXPECT_EQ(play.ball_in_launcher, 1);
  set_slot(SLOT_PLUNGER, true);
  tick(50);  // the lock ends 500 ms after the load, and only once that has passed
  EXPECT_EQ(play.plunger_locked, 1);
  EXPECT_EQ(step.plunger_power, 0.0f);
  tick();
  EXPECT_EQ(play.plunger_locked, 0);
  EXPECT_EQ(step.plunger_power, 0.1f);
}

struct plunger_case {
  int steps;
  bool launches;
};

class PlungerSteps : public rules_test, public ::testing::WithParamInterface<plunger_case> {};

// In single precision eighteen steps of 0.1 give 1.80000031, above the
// launch threshold of 1.8; seventeen give 1.70000029.
TEST_P(PlungerSteps, LaunchThreshold) {
  load(level_header());
  tick(LOCK_TICKS - 1);
  hold(SLOT_PLUNGER, GetParam().steps);
  EXPECT_EQ(rules.balls_in_play, GetParam().launches ? 1 : 0);
  EXPECT_EQ(play.ball_in_launcher, GetParam().launches ? 0 : 1);
  EXPECT_EQ(step.plunger_power, 0.0f);  // reset on release either way
}

INSTANTIATE_TEST_SUITE_P(GameTick, PlungerSteps,
                         ::testing::Values(plunger_case{17, false}, plunger_case{18, true},
                                           plunger_case{30, true}),
                         [](const ::testing::TestParamInfo<plunger_case>& i) {
                           return "steps_" + std::to_string(i.param.steps);
                         });

TEST_F(GameTickTest, FullPowerIsReachedOnTheSeventyFirstStep) {
  load(level_header());
  tick(LOCK_TICKS - 1);
  set_slot(SLOT_PLUNGER, true);
  tick(70);
  EXPECT_LT(step.plunger_power, PLUNGER_MAX_POWER);
  EXPECT_FLOAT_EQ(step.plunger_power, 6.99999571f);
  tick();
  const float full = step.plunger_power;
  EXPECT_EQ(full, 7.09999561f);
  tick(20);
  EXPECT_EQ(step.plunger_power, full);  // no more steps at 7.0 or above
  set_slot(SLOT_PLUNGER, false);
  tick();
  ASSERT_EQ(rules.balls_in_play, 1);
  const ball_body& b = table.balls[0].body;
  EXPECT_EQ(b.x, 229.0f);
  EXPECT_EQ(b.y, 1.0f);
  EXPECT_EQ(b.z, 341.0f);
  EXPECT_EQ(b.vx, -0.3f);
  EXPECT_EQ(b.vz, static_cast<float>(-(full * 0.7428571428571429)));
  EXPECT_EQ(count_log("sound_play snd\\launch.wav"), 1);
  tick();  // the physics caps the launch speed in the first sub-step
  EXPECT_GT(b.vz, -2.2f);
  EXPECT_LT(b.vz, -2.1f);
}

struct nudge_case {
  const char* name;
  int nudges;
  int gap_ticks;
  bool ball_in_launcher;
  bool tilts;
};

class NudgeTilt : public rules_test, public ::testing::WithParamInterface<nudge_case> {};

TEST_P(NudgeTilt, FiveNudgesInHalfASecondTilt) {
  const nudge_case& c = GetParam();
  load(level_header());
  if (!c.ball_in_launcher) launch_full();
  ASSERT_EQ(play.ball_in_launcher, c.ball_in_launcher ? 1 : 0);
  for (int k = 0; k < c.nudges; ++k) {
    set_slot(SLOT_NUDGE_LEFT, true);
    tick();
    set_slot(SLOT_NUDGE_LEFT, false);
    tick(c.gap_ticks - 1);
  }
  tick(60);  // past the window of the last nudge
  EXPECT_EQ(tilt.tilted, c.tilts ? 1 : 0);
  EXPECT_EQ(count_log("sound_play snd\\tilt.wav"), c.tilts ? 1 : 0);
  if (c.tilts) {
    EXPECT_STREQ(play.lcd_text, "Tilt");
  }
  EXPECT_EQ(table_view.side_shake.active | table_view.side_shake.start, 1);
  EXPECT_EQ(table_view.side_shake.direction, SHAKE_LEFT);
}

INSTANTIATE_TEST_SUITE_P(
    GameTick, NudgeTilt,
    ::testing::Values(nudge_case{"five_20ms", 5, 2, false, true},
                      nudge_case{"four_20ms", 4, 2, false, false},
                      nudge_case{"five_in_480ms", 5, 12, false, true},
                      nudge_case{"five_over_520ms", 5, 13, false, false},
                      nudge_case{"five_ball_in_launcher", 5, 2, true, false}),
    [](const ::testing::TestParamInfo<nudge_case>& i) { return std::string(i.param.name); });

TEST_F(GameTickTest, NudgesCoolDownForTenMilliseconds) {
  load(level_header());
  nudge_side(NUDGE_RIGHT);
  nudge_side(NUDGE_RIGHT);  // same millisecond: ignored
  EXPECT_EQ(tilt.nudge_count, 1);
  plat::headless::advance(10);
  nudge_forward();  // the cooldown ends only once 10 ms have passed
  EXPECT_EQ(tilt.nudge_count, 1);
  plat::headless::advance(1);
  nudge_forward();
  EXPECT_EQ(tilt.nudge_count, 2);
  EXPECT_EQ(table_view.forward_shake.active, 1);
  EXPECT_EQ(table_view.side_shake.direction, SHAKE_RIGHT);
}

TEST_F(GameTickTest, LaneTargetScoresWithoutTilt) {
  load_lane_table();
  launch_full();
  run_to_drain();
  EXPECT_EQ(rules.score, 1000);
  EXPECT_EQ(count_log("sound_play snd\\lane.wav"), 1);
}

TEST_F(GameTickTest, TiltStopsTargetsAndControlsAndEndsWithTheLostBall) {
  load_lane_table();
  launch_full();
  nudge_forward_five_times();
  tick();
  ASSERT_EQ(tilt.tilted, 1);
  set_slot(SLOT_NUDGE_LEFT, true);  // the player's controls do nothing now
  tick(5);
  set_slot(SLOT_NUDGE_LEFT, false);
  EXPECT_EQ(tilt.nudge_count, 5);
  EXPECT_EQ(table_view.side_shake.active, 0);
  run_to_drain();
  EXPECT_EQ(rules.score, 0);  // the target was a wall while tilted
  EXPECT_EQ(count_log("sound_play snd\\lane.wav"), 0);
  EXPECT_FALSE(tick_passed(plat::tick_ms(), tilt.tilt_end));
  EXPECT_EQ(tilt.tilted, 0);  // the lost ball ends the tilt early
  EXPECT_EQ(play.ball_lost_waiting, 1);
}

TEST_F(GameTickTest, LostBallWaitsThreeSecondsForTheNextBall) {
  load(level_header());
  launch_full();
  run_to_drain();
  EXPECT_EQ(count_log("sound_play snd\\lose.wav"), 1);
  EXPECT_STREQ(play.lcd_text, "Ball lost");
  EXPECT_EQ(rules.balls_left, 4);
  EXPECT_EQ(play.ball_lost_waiting, 1);
  EXPECT_EQ(play.ball_in_launcher, 0);
  tick(300);  // the end tick itself has not passed yet
  EXPECT_EQ(play.ball_lost_waiting, 1);
  tick();
  EXPECT_EQ(play.ball_lost_waiting, 0);
  EXPECT_EQ(play.ball_in_launcher, 1);
}

TEST_F(GameTickTest, ExtraBallNeverRaisesTheBallsAboveTheSetting) {
  setup.table_balls = 3;
  level_text_file l = level_header();
  l.section("Extraball").key("NoTriggers", 1).key("Trigger_01", 7);
  load(l);
  EXPECT_EQ(rules.balls_left, 3);
  extraball_receive_msg(7, 7);
  EXPECT_EQ(rules.balls_left, 3);
  launch_full();
  run_to_drain();
  EXPECT_EQ(rules.balls_left, 2);
  extraball_receive_msg(7, 7);
  EXPECT_EQ(rules.balls_left, 3);
  EXPECT_STREQ(play.lcd_text, "Extraball!");
}

TEST_F(GameTickTest, LastBallEndsTheGameOnce) {
  setup.table_balls = 2;
  load(level_header());
  play_out(2);
  EXPECT_EQ(count_log("sound_play snd\\lose.wav"), 2);
  EXPECT_STREQ(play.lcd_text, "Game over");  // replaced the lost-ball text at once
  EXPECT_EQ(rules.balls_left, 0);
  for (const ball_slot& s : table.balls) EXPECT_EQ(s.body.in_play | s.visible, 0);
  rules.score = 4321;  // the rolling display lags behind; the real score counts
  rules.shown_score = 100;
  tick(300);
  EXPECT_TRUE(table.table_loaded);
  tick();
  EXPECT_FALSE(table.table_loaded);
  EXPECT_EQ(count_log("hiscores_insert"), 1);
  EXPECT_EQ(count_log("hiscores_insert 4321"), 1);
  EXPECT_EQ(count_log("attract_start"), 1);
  EXPECT_EQ(game_hook_log().back(), "bindings_set");
  game_hooks_set_attract(0);  // say the playlist stopped at once
  tick(200);
  game_hooks_set_menu_shown(1);  // a menu, Quit Game, the menu closes again
  play.ball_in_launcher = 0;
  game_over();
  tick(5);
  game_hooks_set_menu_shown(0);
  tick(5);
  EXPECT_EQ(count_log("hiscores_insert"), 1);
  EXPECT_EQ(count_log("attract_start"), 1);
}

TEST_F(GameTickTest, NewHighScoreStartsNoAttractMode) {
  setup.table_balls = 1;
  game_hooks_set_hiscore_result(1);
  load(level_header());
  play_out(1);
  tick(301);
  EXPECT_FALSE(table.table_loaded);
  EXPECT_EQ(count_log("hiscores_insert 0"), 1);
  EXPECT_EQ(count_log("attract_start"), 0);
  EXPECT_EQ(count_log("bindings_set"), 2);  // the load's and the end's
}

TEST_F(GameTickTest, QuitGameEndsTheGameWhenTheMenuCloses) {
  load(level_header());
  play_out(1);  // one ball lost: the lost-ball end tick is set
  tick(301);
  rules.score = 777;
  game_hooks_set_menu_shown(1);
  play.ball_in_launcher = 0;
  game_over();
  tick(20);
  EXPECT_TRUE(table.table_loaded);
  EXPECT_EQ(count_log("hiscores_insert"), 0);
  game_hooks_set_menu_shown(0);
  tick();
  EXPECT_FALSE(table.table_loaded);
  EXPECT_EQ(count_log("hiscores_insert 777"), 1);
  game_hooks_set_menu_shown(1);
  tick();
  game_hooks_set_menu_shown(0);
  tick(10);
  EXPECT_EQ(count_log("hiscores_insert"), 1);
}

struct freeze_case {
  const char* name;
  bool paused;  // else a menu is shown
};

class Freeze : public GameTickTest, public ::testing::WithParamInterface<freeze_case> {
 protected:
  void freeze(bool on) {
    if (GetParam().paused)
      step.game_paused = on ? 1 : 0;
    else
      game_hooks_set_menu_shown(on ? 1 : 0);
  }
};

TEST_P(Freeze, StopsPlay) {
  load(level_header());
  launch_full();
  tick(10);
  const ball_body before = table.balls[0].body;
  const KO_RECT box = table_view.lcd_box;
  const uint32_t ticks = step.game_ticks;
  freeze(true);
  set_slot(SLOT_NUDGE_RIGHT, true);
  tick(100);
  set_slot(SLOT_NUDGE_RIGHT, false);
  EXPECT_EQ(step.game_ticks, ticks + 100);
  EXPECT_EQ(table.balls[0].body.z, before.z);
  EXPECT_EQ(table.balls[0].body.vz, before.vz);
  EXPECT_EQ(table_view.lcd_box.x, box.x);
  EXPECT_EQ(tilt.nudge_count, 0);
  freeze(false);
  tick();
  EXPECT_NE(table.balls[0].body.z, before.z);
}

TEST_P(Freeze, EndOfGameWaitsForAMenuButNotForThePause) {
  load(level_header());
  play_out(1);
  tick(301);
  freeze(true);
  play.ball_in_launcher = 0;
  game_over();
  tick();
  // The end of a game waits for a shown menu but not for the pause.
  EXPECT_EQ(table.table_loaded, !GetParam().paused);
  freeze(false);
  tick();
  EXPECT_FALSE(table.table_loaded);
  EXPECT_EQ(count_log("hiscores_insert"), 1);
}

INSTANTIATE_TEST_SUITE_P(GameTick, Freeze,
                         ::testing::Values(freeze_case{"paused", true}, freeze_case{"menu", false}),
                         [](const ::testing::TestParamInfo<freeze_case>& i) { return std::string(i.param.name); });

TEST_F(GameTickTest, LcdBoxSweepsEveryFourthTick) {
  load(level_header());
  table_view.lcd_box.x = 64;
  tick(3);
  EXPECT_EQ(table_view.lcd_box.x, 64);
  tick();  // above a fifth of the view width: the step turns left
  EXPECT_EQ(table_view.lcd_box.x, 62);
  EXPECT_FLOAT_EQ(step.lcd_box_step, -1.595f);
  table_view.lcd_box.x = 9;
  tick(4);
  EXPECT_EQ(table_view.lcd_box.x, 10);
}

// Borders from a damaged level file are held to a range that the ball's
// border arithmetic takes; the first ticks of a launched ball then run
// without overflow (the sanitized build stops at the first one).
struct border_case {
  const char* name;
  const char* key;
  const char* value;
  int32_t* bound;
  int32_t held;
};

class DamagedBorders : public rules_test, public ::testing::WithParamInterface<border_case> {};

TEST_P(DamagedBorders, AreHeldAndTheBallMovesWithoutOverflow) {
  const border_case& c = GetParam();
  std::string text = level_header().text;
  const std::string key = std::string(c.key) + "=";
  const size_t at = text.find(key) + key.size();
  text.replace(at, text.find('\r', at) - at, c.value);
  load(level_text_file{text});
  ASSERT_TRUE(table.table_loaded);
  EXPECT_EQ(*c.bound, c.held);
  ball_launch(7.0f);
  tick(20);
}

INSTANTIATE_TEST_SUITE_P(
    GameTick, DamagedBorders,
    ::testing::Values(
        border_case{"XMinHuge", "Table_x_min", "99999999999999999999", &table.Table_x_min, 1000000},
        border_case{"XMaxLowest", "Table_x_max", "-2147483648", &table.Table_x_max, -1000000},
        border_case{"ZMinHighest", "Table_z_min", "2147483647", &table.Table_z_min, 1000000},
        border_case{"ZMaxLowest", "Table_z_max", "-2147483648", &table.Table_z_max, -1000000},
        border_case{"GoodValueKept", "Table_x_max", "300", &table.Table_x_max, 300}),
    [](const ::testing::TestParamInfo<border_case>& i) { return std::string(i.param.name); });

}  // namespace
