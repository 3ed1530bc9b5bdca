// Whole games through the game step on a fixture table with a lane target,
// a pop bumper and a pair of flippers: a player's five balls, attract mode
// playing by itself, and replays.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "game/flipper.h"
#include "game/internal/flipper_state.h"
#include "tests/game/rules_fixture.h"

namespace {

class ScriptedGame : public rules_test {
 protected:
  void load_game_table() {
    add_object(150, 220, 0, 210);  // the lane target
    add_object(20, 120, 0, 150);   // a pop bumper
    add_object(200, 110, 0, 375);  // left flipper
    add_object(190, 190, 0, 375);  // right flipper
    level_text_file l = level_header();
    l.section("Target_01").key("Type", "SIMPLE").key("Direction", "SEND").key("NoStates", 2)
        .key("Cycle", 100).key("Msg", 4).key("Points_01", 1000).key("LCD_01", "Lane!")
        .key("Snd_01", "lane.wav").key("Points_02", 5000).key("Snd_02", "lane.wav")
        .key("StateType", "CYCLE").key("Line_01", "2,0,5,20,5");
    l.section("Pop_01").key("Radius", "10").key("Strength", "0.9").key("Points", 10)
        .key("LCD", "Pop").key("Snd", "pop.wav");
    l.section("Left_Flipper").key("Snd", "flip.wav").key("NoFrames", 3)
        .key("Line_01", "2,0,10,20,12").key("Line_02", "2,0,10,20,9").key("Line_03", "2,0,10,20,6");
    l.section("Right_Flipper").key("Snd", "flip.wav").key("NoFrames", 3)
        .key("Line_01", "2,0,12,20,10").key("Line_02", "2,0,9,20,10").key("Line_03", "2,0,6,20,10");
    load(l);
    // Every run starts from the program's start state of the flippers.
    flippers = {};
  }

  // A player who launches each ball at full power, flips now and then and
  // nudges once per ball, until the game has ended.
  void play_game(int limit_ticks) {
    int ball_ticks = 0;
    for (int t = 0; t < limit_ticks && table.table_loaded; ++t) {
      if (play.ball_in_launcher && !play.plunger_locked) {
        set_slot(SLOT_PLUNGER, ball_ticks < 71);
        ++ball_ticks;
      } else {
        set_slot(SLOT_PLUNGER, false);
        ball_ticks = 0;
      }
      set_slot(SLOT_LEFT_FLIPPERS, (t / 37) % 3 == 0);
      set_slot(SLOT_RIGHT_FLIPPERS, (t / 53) % 2 == 0);
      set_slot(SLOT_NUDGE_FORWARD, t % 400 == 200);
      tick();
    }
  }

  static uint64_t state_hash() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, size_t n) {
      for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 1099511628211ull;
    };
    for (const ball_slot& s : table.balls) {
      const float f[] = {s.body.x, s.body.y, s.body.z, s.body.vx, s.body.vz};
      mix(f, sizeof f);
      mix(&s.roll_frame, sizeof s.roll_frame);
    }
    mix(&rules.score, sizeof rules.score);
    mix(&rules.balls_left, sizeof rules.balls_left);
    for (const std::string& l : game_hook_log()) mix(l.data(), l.size());
    return h;
  }
};

TEST_F(ScriptedGame, FiveBallsToGameOver) {
  load_game_table();
  ASSERT_EQ(rules.balls_left, 5);
  play_game(20000);
  EXPECT_FALSE(table.table_loaded);
  EXPECT_EQ(rules.balls_left, 0);
  EXPECT_EQ(count_log("sound_play snd\\launch.wav"), 5);
  EXPECT_EQ(count_log("sound_play snd\\lose.wav"), 5);
  EXPECT_EQ(count_log("hiscores_insert"), 1);
  EXPECT_EQ(count_log("hiscores_insert " + std::to_string(rules.score)), 1);
  // Six passes of the lane target at 1000 and 5000 in turn, two pops.
  EXPECT_EQ(count_log("sound_play snd\\lane.wav"), 6);
  EXPECT_EQ(count_log("sound_play snd\\pop.wav"), 2);
  EXPECT_EQ(rules.score, 3 * 1000 + 3 * 5000 + 2 * 10);
}

TEST_F(ScriptedGame, ReplayIsTheSameBitForBit) {
  // The game runs across the wrap of the millisecond clock.
  auto run = [&](uint32_t seed) {
    TearDown();
    SetUp();
    plat::headless::set_ticks(0xFFFFF00Bu);
    plat::srand(seed);
    load_game_table();
    game_hook_log().clear();
    play_game(3000);
    return state_hash();
  };
  const uint64_t a = run(7);

  EXPECT_NE(a, run(8));
  EXPECT_EQ(a, 10561290894755546759ull) << std::hex << a;
}

TEST_F(ScriptedGame, AttractModeNeverEnds) {
  game_hooks_set_attract(1);
  game_hooks_set_credits({"Made by code", "Tables drawn by code", "Thanks for playing"});
  load_game_table();
  game_new();  // the playlist starts the game itself
  std::set<std::string> shown;
  int most_balls = 0;
  for (int t = 0; t < 10000; ++t) {
    tick();
    shown.insert(play.lcd_text);
    most_balls = std::max(most_balls, rules.balls_in_play);
    ASSERT_TRUE(table.table_loaded) << "tick " << t;
  }
  EXPECT_EQ(rules.balls_left, 1);
  EXPECT_EQ(most_balls, 1);
  EXPECT_EQ(count_log("hiscores_insert"), 0);
  EXPECT_GT(count_log("sound_play snd\\launch.wav"), 1);
  EXPECT_GT(count_log("sound_play snd\\flip.wav"), 0);  // the autopilot flips
  EXPECT_EQ(shown, (std::set<std::string>{"Made by code", "Tables drawn by code", "Thanks for playing"}));
  EXPECT_EQ(play.ball_in_launcher, 0);
}

TEST_F(ScriptedGame, AttractModeWithoutCreditLinesShowsNone) {
  game_hooks_set_attract(1);
  load_game_table();
  game_new();
  tick(600);
  EXPECT_STREQ(play.lcd_text, "");
  EXPECT_TRUE(table.table_loaded);
}

}  // namespace
