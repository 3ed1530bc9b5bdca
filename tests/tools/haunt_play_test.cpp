// Scripted games on every Haunthall variant: the plunger, the flippers, the
// elements and lamps, the extra-ball and multiball goals, the drain, and the
// attract autopilot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/ko_ini.h"
#include "engine/objects.h"
#include "engine/world.h"
#include "game/ball.h"
#include "game/flipper.h"
#include "game/game_rules.h"
#include "game/game_settings.h"
#include "game/game_tick.h"
#include "game/table.h"
#include "tests/support/game_hook_recorder.h"
#include "tests/tools/haunt_env.h"

namespace {

class HaunthallPlay : public haunt_test, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    haunt_test::SetUp();
    load(GetParam());
    ASSERT_TRUE(table.table_loaded);
    tick(60);  // past the plunger lock
  }
  int level_int(const char* section, const char* key) {
    const std::string name = level_name(GetParam());
    int32_t v = 0;
    ko_io_get_int(section, key, &v, name.c_str());
    return v;
  }
  // Ball slot 0 in play at (x, z) moving with (vx, vz).
  ball_body& put_ball(float x, float z, float vx, float vz) {
    ball_body& b = table.balls[0].body;
    if (!b.in_play) ++rules.balls_in_play;
    table.balls[0].visible = 1;
    b.x = b.prev_x = x;
    b.z = b.prev_z = z;
    b.vx = vx;
    b.vz = vz;
    b.moving = 1;
    b.in_play = 1;
    return b;
  }
  static bool lit(int light) {
    const light_rec& l = table.lights[light];
    return level.tiles[l.display_tile].up_bitmap == level.tiles[l.TileOn].up_bitmap;
  }
  static int count_log(const std::string& what) {
    return static_cast<int>(std::count_if(game_hook_log().begin(), game_hook_log().end(),
                                          [&](const std::string& l) { return l.find(what) != std::string::npos; }));
  }
  // Hits target t (0-based) from the playfield side until it has scored
  // `want` times; the points of the last scoring hit.
  int32_t score_target(int t, int want) {
    const line_seg& s = table.targets[t].line.seg[0];
    const bool left_wall = s.x1 < 132;
    int32_t gain = 0;
    for (int tries = 0; tries < 4 * want && table.targets[t].activations < want; ++tries) {
      const int32_t before = rules.score, activations = table.targets[t].activations;
      put_ball(left_wall ? s.x1 + 14 : s.x1 - 14, (s.z1 + s.z2) / 2, left_wall ? -1.2f : 1.2f, -0.05f);
      if (run_until([&] { return table.targets[t].activations != activations; }, 40))
        gain = rules.score - before;
      put_ball(132.0f, 200.0f, 0.0f, 0.0f);  // out of the way while the target rests
      table.balls[0].body.moving = 0;
      tick(50);
    }
    EXPECT_EQ(table.targets[t].activations, want) << "target " << t + 1;
    return gain;
  }
};

TEST_P(HaunthallPlay, PlungerSendsTheBallUpTheLaneIntoPlay) {
  ASSERT_EQ(play.ball_in_launcher, 1);
  pull_plunger(70);
  ASSERT_EQ(rules.balls_in_play, 1);
  const ball_body& b = table.balls[0].body;
  EXPECT_GT(b.x, 217.0f);  // in the shooter lane
  ASSERT_TRUE(run_until([&] { return b.x < 200.0f; }, 600)) << b.x << "," << b.z;
  EXPECT_LT(b.z, 120.0f);  // out over the top of the playfield
  EXPECT_TRUE(b.in_play);
}

TEST_P(HaunthallPlay, LeftAndRightFlippersSendTheBallBackUp) {
  pull_plunger(70);
  for (int side = 0; side < 2; ++side) {
    ball_body& b = put_ball(side == 0 ? 112.0f : 152.0f, 303.0f, 0.0f, 0.1f);
    const int flippers_slot = side == 0 ? SLOT_LEFT_FLIPPERS : SLOT_RIGHT_FLIPPERS;
    set_slot(flippers_slot, true);
    tick(8);
    set_slot(flippers_slot, false);
    EXPECT_LT(b.vz, -1.0f) << side;
    EXPECT_TRUE(run_until([&] { return b.z < 260.0f; }, 200)) << side << ": " << b.x << "," << b.z;
  }
}

TEST_P(HaunthallPlay, PopsSlingshotsAndTargetsScoreAndTargetsLightTheirLamps) {
  pull_plunger(70);
  int32_t before = rules.score;
  put_ball(100.0f, 100.0f, 0.0f, 1.0f);  // onto the first pop from above
  ASSERT_TRUE(run_until([&] { return rules.score != before; }, 60));
  EXPECT_EQ(rules.score - before, level_int("Pop_01", "Points"));
  before = rules.score;
  put_ball(100.0f, 240.0f, -0.8f, 1.2f);  // onto the left slingshot's rubber
  ASSERT_TRUE(run_until([&] { return rules.score != before; }, 100))
      << table.balls[0].body.x << "," << table.balls[0].body.z;
  EXPECT_EQ(rules.score - before, level_int("Bumper_01", "Points"));
  EXPECT_LT(table.balls[0].body.vz, 0.0f);  // kicked back up
  EXPECT_FALSE(lit(0));
  const int hits = level_int("Delay_01", "Count");
  for (int h = 1; h <= hits; ++h) {
    EXPECT_EQ(score_target(0, h), level_int("Target_01", "Points_01"));
    EXPECT_EQ(lit(0), h == hits) << "hit " << h;
  }
  EXPECT_GE(count_log("sound_play snd\\target.wav"), hits);
}

TEST_P(HaunthallPlay, TheGraveHoldsTheBallAndTheChapelGateSpins) {
  pull_plunger(70);
  int32_t before = rules.score;
  const ball_body& b = put_ball(76.0f, 100.0f, 0.0f, -0.3f);  // up into the grave
  ASSERT_TRUE(run_until([&] { return b.moving == 0; }, 100)) << b.x << "," << b.z;
  EXPECT_EQ(rules.score - before, level_int("Drophole_01", "Points"));
  const int delay_ticks = level_int("Drophole_01", "Delay") / 10;
  tick(delay_ticks - 5);
  EXPECT_EQ(b.moving, 0);
  tick(10);
  EXPECT_EQ(b.moving, 1);
  EXPECT_GT(b.vz, 0.0f);  // spat out towards the pops
  before = rules.score;
  put_ball(132.0f, 75.0f, 0.0f, -1.0f);  // up the crypt lane through the gate
  ASSERT_TRUE(run_until([&] { return rules.score != before; }, 60));
  EXPECT_EQ(rules.score - before, level_int("Spinner_01", "Points"));
  EXPECT_EQ(count_log("sound_play snd\\spinner.wav"), 1);
}

TEST_P(HaunthallPlay, AllFiveGhostsGiveAnExtraBall) {
  pull_plunger(70);
  rules.balls_left = setup.table_balls - 2;
  const int hits = level_int("Delay_01", "Count");
  for (int t = 0; t < 5; ++t) score_target(t, hits);
  for (int t = 0; t < 5; ++t) EXPECT_TRUE(lit(t)) << t;
  EXPECT_EQ(rules.balls_left, setup.table_balls - 1);
  EXPECT_TRUE(lit(8));  // the extra-ball lamp
}

TEST_P(HaunthallPlay, CryptVisitsLightTheCandlesAndWakeAMultiball) {
  pull_plunger(70);
  ASSERT_EQ(play.ball_in_launcher, 0);
  const int visits = level_int("Delay_10", "Count");
  for (int v = 0; v < visits; ++v) {
    EXPECT_EQ(play.ball_in_launcher, 0) << v;
    put_ball(132.0f, 37.0f, 0.0f, -0.1f);
    tick();
    ASSERT_EQ(table.balls[0].body.moving, 0) << "the crypt holds the ball";
    ASSERT_TRUE(run_until([] { return table.balls[0].body.moving == 1; }, 400));
    EXPECT_NEAR(table.balls[0].body.x, 196.0f, 1.0f);  // out of the exit
    if (v < 3) {
      EXPECT_TRUE(lit(5 + v)) << "candle " << v + 1;
    }
  }
  EXPECT_EQ(play.ball_in_launcher, 1);
  EXPECT_TRUE(lit(9));  // the multiball lamp
  EXPECT_GE(count_log("sound_play snd\\teleporter.wav"), visits);
  // The second ball goes up the lane beside the first.
  pull_plunger(70);
  EXPECT_EQ(rules.balls_in_play, 2);
}

TEST_P(HaunthallPlay, BallBetweenTheFlippersDrains) {
  pull_plunger(70);
  const int32_t left = rules.balls_left;
  put_ball(132.0f, 300.0f, 0.0f, 1.0f);
  ASSERT_TRUE(run_until([] { return rules.balls_in_play == 0; }, 200));
  EXPECT_EQ(rules.balls_left, left - 1);
  EXPECT_EQ(count_log("sound_play snd\\lose.wav"), 1);
  EXPECT_EQ(play.ball_lost_waiting, 1);
  tick(310);
  EXPECT_EQ(play.ball_in_launcher, 1);  // the next ball
}

TEST_P(HaunthallPlay, AttractAutopilotKeepsTheBallAlive) {
  game_hooks_set_attract(1);
  const int before = count_log("sound_play snd\\launch.wav");
  constexpr int MINUTES = 3;
  tick(MINUTES * 6000);
  const int launches = count_log("sound_play snd\\launch.wav") - before;
  EXPECT_GE(launches, 1);
  // On average a ball stays on the table for more than 10 seconds.
  EXPECT_LE(launches, MINUTES * 6) << launches << " launches";
  EXPECT_GT(rules.score, 0);
}

INSTANTIATE_TEST_SUITE_P(Variants, HaunthallPlay, ::testing::Values(1, 2, 3));

}  // namespace
