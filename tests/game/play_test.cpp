// Scripted games on fixture tables: launches, drains, a target in the way,
// and replays that must come out the same bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "game/ball.h"
#include "game/flipper.h"
#include "game/game_hooks.h"
#include "game/game_rules.h"
#include "game/internal/flipper_state.h"
#include "game/table.h"
#include "platform/headless/headless.h"
#include "platform/plat.h"
#include "tests/game/rules_fixture.h"
#include "tests/support/play_harness.h"

namespace {

struct replay_result {
  std::vector<std::string> log;
  std::vector<uint8_t> bodies;
  int32_t score;
};

struct PlayTest : rules_test {
  replay_result replay(uint32_t seed);
};

bool logged(const std::vector<std::string>& log, const std::string& what) {
  return std::any_of(log.begin(), log.end(),
                     [&](const std::string& l) { return l.find(what) != std::string::npos; });
}

int drain_tick(play_harness& h) {
  h.pull_plunger(70);
  EXPECT_EQ(rules.balls_in_play, 1);
  h.run_until([] { return rules.balls_in_play == 0; }, 5000);
  return static_cast<int>(h.ticks);
}

TEST_F(PlayTest, PlungerIsLockedRightAfterTheLoad) {
  load(level_header());
  play_harness h;
  h.pull_plunger(30);  // the first 500 ms of the table
  EXPECT_EQ(rules.balls_in_play, 0);
  EXPECT_FLOAT_EQ(step.plunger_power, 0.0f);
  h.tick(30);
  h.pull_plunger(10);  // 1.0 or so: too weak to launch
  EXPECT_EQ(rules.balls_in_play, 0);
  EXPECT_EQ(play.ball_in_launcher, 1);
}

TEST_F(PlayTest, LaunchedBallDrainsOnTheExpectedTick) {
  load(level_header());
  plat::srand(1234);
  play_harness h;
  h.tick(50);
  int tick = drain_tick(h);
  // Up at the speed limit, off the top border at seven tenths, down the
  // whole table under gravity.
  EXPECT_GT(tick, 500);
  EXPECT_LT(tick, 1100);
  EXPECT_EQ(tick, 678);  // the same as the motion without jitter, worked out apart
  EXPECT_TRUE(logged(h.log, "sound snd\\launch.wav"));
  EXPECT_TRUE(logged(h.log, "sound snd\\ball_hit.wav"));
  EXPECT_TRUE(logged(h.log, "sound snd\\lose.wav"));
  EXPECT_TRUE(logged(h.log, "lcd Ball lost"));
  EXPECT_EQ(rules.balls_left, setup.table_balls - 1);
  EXPECT_EQ(play.ball_lost_waiting, 1);
  // After the pause the next ball waits in the launcher.
  h.tick(301);
  EXPECT_EQ(play.ball_lost_waiting, 0);
  EXPECT_EQ(play.ball_in_launcher, 1);
}

TEST_F(PlayTest, TargetInTheLaneScoresOnce) {
  // A SIMPLE target across the launch lane at z = 200, x 200..240.
  add_object(150, 220, 0, 210);
  level_text_file l = level_header();
  l.section("Target_01").key("Type", "SIMPLE").key("Direction", "SEND").key("NoStates", 2)
      .key("Cycle", 10).key("Msg", 4).key("Points_01", 1000).key("LCD_01", "Lane!")
      .key("Snd_01", "lane.wav").key("Points_02", 5000).key("Snd_02", "lane.wav")
      .key("StateType", "CYCLE").key("Line_01", "2,0,5,20,5");
  l.section("Lights").key("NoLights", 1);
  l.section("Light_01").key("TileStart", 0).key("TileOn", 1).key("NoStates", 4)
      .key("NoTriggers", 1).key("Trigger_01", 4).key("StateType", "CYCLE");
  load(l);
  plat::srand(99);
  play_harness h;
  h.tick(50);
  drain_tick(h);
  EXPECT_EQ(rules.score, 1000);
  EXPECT_EQ(std::count_if(h.log.begin(), h.log.end(),
                          [](const std::string& s) { return s.find("sound snd\\lane.wav") != std::string::npos; }),
            1);
  EXPECT_TRUE(logged(h.log, "lcd Lane!"));
  EXPECT_EQ(table.lights[0].state, 1);
  EXPECT_EQ(table.targets[0].state, 1);
}

replay_result PlayTest::replay(uint32_t seed) {
  plat::headless::set_ticks(0x7FFFF000u);  // the run crosses the clock's sign change
  level_text_file l = level_header();
  l.section("Pop_01").key("Radius", "8").key("Strength", "0.8").key("Points", 10).key("LCD", "Pop");
  l.section("Right_Flipper").key("NoFrames", 3).key("Line_01", "2,0,10,20,10")
      .key("Line_02", "2,0,8,20,6").key("Line_03", "2,0,6,20,2");
  load(l);
  // Both runs start from the program's start state of the flippers.
  flippers = {};
  plat::srand(seed);
  play_harness h;
  h.tick(60);
  h.pull_plunger(65);
  for (int i = 0; i < 1500; ++i) {
    h.set_slot(SLOT_RIGHT_FLIPPERS, (i / 40) % 2);
    h.tick();
  }
  replay_result r;
  r.log = h.log;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(table.balls);
  r.bodies.assign(p, p + sizeof table.balls);
  r.score = rules.score;
  table_unload();
  return r;
}

TEST_F(PlayTest, SameSeedAndInputsReplayBitForBit) {
  add_object(20, 200, 0, 150);
  add_object(190, 220, 0, 360);
  replay_result a = replay(42);
  replay_result b = replay(42);
  EXPECT_EQ(a.log, b.log);
  EXPECT_EQ(a.bodies, b.bodies);
  EXPECT_EQ(a.score, b.score);
  replay_result c = replay(43);
  EXPECT_NE(a.bodies, c.bodies);
}

}  // namespace
