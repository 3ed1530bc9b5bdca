// Launching, losing and ending: the rules the balls and elements rely on.
#include <gtest/gtest.h>

#include <cstring>

#include "game/game_rules.h"
#include "game/game_settings.h"
#include "game/table.h"
#include "platform/headless/headless.h"
#include "platform/plat.h"
#include "tests/game/play_sandbox.h"
#include "tests/support/game_hook_recorder.h"

namespace {

// The sandbox is a member, so it is built before SetUp runs: the sounds are created through the
// recorder, and the texts are written into a table that has already been reset.
struct RulesTest : ::testing::Test {
  play_sandbox sandbox;
  void SetUp() override {
    table.LoseSnd = game_hook().sound_create("snd\\lose.wav");
    table.LaunchSnd = game_hook().sound_create("snd\\launch.wav");
    std::strcpy(table.LoseLCD, "Lost");
    std::strcpy(table.GameOverLCD, "Over");
  }
};

TEST_F(RulesTest, LaunchUsesTheFirstFreeSlot) {
  table.balls[0].body.in_play = 1;
  rules.balls_in_play = 1;
  ball_launch(7.0f);
  EXPECT_EQ(rules.balls_in_play, 2);
  const ball_body& b = table.balls[1].body;
  EXPECT_EQ(b.in_play, 1);
  EXPECT_EQ(b.moving, 1);
  EXPECT_FLOAT_EQ(b.x, 229.0f);
  EXPECT_FLOAT_EQ(b.z, 341.0f);
  EXPECT_FLOAT_EQ(b.vx, -0.3f);
  // The launch speed is scaled and points towards smaller z: 7.0 * 0.742857... gives 5.2, so vz is
  // -5.2.
  EXPECT_FLOAT_EQ(b.vz, static_cast<float>(-(7.0 * 0.7428571428571429)));
  EXPECT_EQ(table.balls[1].visible, 1);
  EXPECT_EQ(play_sandbox::log_lines("sound_play snd\\launch.wav").size(), 1u);
}

TEST_F(RulesTest, LaunchWithoutAFreeSlotCountsNoBall) {
  for (ball_slot& s : table.balls) s.body.in_play = 1;
  rules.balls_in_play = 9;  // the count says one is free, the slots say none
  ball_launch(5.0f);
  EXPECT_EQ(rules.balls_in_play, 9);
  // Ten is the number of slots. Here the launcher flag is cleared although the count stays at ten.
  rules.balls_in_play = 10;
  play.ball_in_launcher = 1;
  ball_launch(5.0f);
  EXPECT_EQ(rules.balls_in_play, 10);
  EXPECT_EQ(play.ball_in_launcher, 0);
}

TEST_F(RulesTest, LastBallDrainedLosesTheBallThenTheGame) {
  setup.table_balls = 2;
  game_new();
  EXPECT_EQ(rules.balls_left, 2);
  EXPECT_EQ(play.ball_in_launcher, 1);
  play.ball_in_launcher = 0;
  ball_launch(5.0f);
  ball_drained(&table.balls[0].body, 0);
  EXPECT_EQ(rules.balls_in_play, 0);
  EXPECT_EQ(rules.balls_left, 1);
  EXPECT_EQ(play.ball_lost_waiting, 1);
  EXPECT_EQ(play.ball_lost_end, plat::tick_ms() + 3000);
  EXPECT_STREQ(play.lcd_text, "Lost");
  // Slot 0 was freed by the drain, so the second ball gets it again. The launch does not wait for
  // the three-second pause to end.
  ball_launch(5.0f);
  ball_drained(&table.balls[0].body, 0);
  EXPECT_EQ(rules.balls_left, 0);
  EXPECT_STREQ(play.lcd_text, "Over");  // the end of the game shows at once
  EXPECT_EQ(play_sandbox::log_lines("sound_play snd\\lose.wav").size(), 2u);
  for (const ball_slot& s : table.balls) EXPECT_EQ(s.body.in_play, 0);
}

TEST_F(RulesTest, DrainWithABallInTheLauncherOrInAttractMode) {
  game_new();
  rules.balls_left = 3;
  ball_launch(5.0f);
  // Set after the launch, because ball_launch clears this flag. With a ball still waiting, the
  // drain costs nothing and starts no pause.
  play.ball_in_launcher = 1;  // a multiball waits
  ball_drained(&table.balls[0].body, 0);
  EXPECT_EQ(rules.balls_left, 3);
  EXPECT_EQ(play.ball_lost_waiting, 0);
  play.ball_in_launcher = 0;
  game_hooks_set_attract(1);
  ball_launch(5.0f);
  ball_drained(&table.balls[0].body, 0);
  // One drain takes the count from 3 straight to 1, not to 2, and no pause for a lost ball begins.
  EXPECT_EQ(rules.balls_left, 1);
  EXPECT_EQ(play.ball_lost_waiting, 0);
  EXPECT_STREQ(play.lcd_text, "");  // texts are kept for the credit lines in attract mode
}

TEST(Clock, DeadlinesCompareAcrossTheWrap) {
  // The first argument is the time now, the second the deadline. From 0xFFFFFFF0 to 5 is 21 ms
  // forward modulo 2^32, so the deadline has passed; the other way round it is 21 ms ahead. At the
  // deadline itself it has not passed yet.
  EXPECT_TRUE(tick_passed(5u, 0xFFFFFFF0u));
  EXPECT_FALSE(tick_passed(0xFFFFFFF0u, 5u));
  EXPECT_FALSE(tick_passed(100u, 100u));
  EXPECT_TRUE(tick_passed(101u, 100u));
}

}  // namespace
