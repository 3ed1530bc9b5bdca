// Flipper animation, sound arming, the kick and the walls of each state.
#include <gtest/gtest.h>

#include <cmath>

#include "game/flipper.h"
#include "game/game_hooks.h"
#include "game/internal/flipper_state.h"
#include "platform/headless/headless.h"
#include "platform/plat.h"
#include "tests/game/play_sandbox.h"

namespace {

// The tests step flippers through rest, rising and falling with direct press and animate calls,
// then put a ball near an outline and check whether it is kicked, bounced or left alone. Each
// fixture starts with one three-frame right flipper, and some tests add another or force its state
// and frame to reach one case directly. The flippers also share a sound arming flag and a guard
// tick, so what one flipper does can affect the others. In a simulated tick, animate comes before
// press.
struct FlipperTest : ::testing::Test {
  play_sandbox sandbox;
  flipper_rec* f = nullptr;

  // A flipper whose outline rises by 10 from the resting frame to the top
  // frame: frame 0 runs from (100, 90) to (140, 100), the top frame from
  // (100, 80) to (140, 90).
  flipper_rec* add_flipper(flipper_rec* side, int32_t& count, int frames = 3) {
    // Takes the next free slot and raises the side's count through the reference. The pointer
    // returned stays in the table's array.
    flipper_rec& r = side[count++];
    r.object = static_cast<int16_t>(sandbox.add_object(190, 120, 0, 100, 80, 40));
    r.animation = -1;
    r.sound = game_hook().sound_create("snd\\flip.wav");
    r.state = FLIPPER_REST;
    r.NoFrames = frames;
    for (int k = 0; k < frames; ++k) {
      r.outline[k].count = 1;
      // Spreads the rise evenly: three frames start at z = 90, 85 and 80. A single frame divides
      // by 1 instead of 0 and stays at 90.
      float z = 90.0f - 10.0f * k / (frames > 1 ? frames - 1 : 1);
      r.outline[k].seg[0] = {100, z, 140, z + 10.0f};
    }
    // Frames from 6 up get a kick speed of zero, which only a flipper with more than six frames
    // can reach.
    for (int k = 0; k < MAX_FRAMES; ++k) r.kick_speed[k] = k < 6 ? -4.4f : 0.0f;
    return &r;
  }
  void SetUp() override { f = add_flipper(table.right_flippers, table.right_flipper_count); }
  int flip_sounds() { return static_cast<int>(play_sandbox::log_lines("sound_play snd\\flip").size()); }
};

TEST_F(FlipperTest, HeldFlipperRisesToTopAndFallsWhenReleased) {
  std::vector<int> frames;
  for (int tick = 0; tick < 6; ++tick) {
    flipper_animate(f);
    flipper_press(f);
    frames.push_back(f->frame);
  }
  // The first tick animates a resting flipper and only then presses it, so movement shows from the
  // second tick. Holding at the top needs a press in every tick.
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 2, 2, 2}));
  for (int tick = 0; tick < 4; ++tick) {
    flipper_animate(f);
    frames.push_back(f->frame);
  }
  EXPECT_EQ(frames.back(), 0);
  // Entry 7 is the second tick without a press: the frame drops from 2 to 1 there, not at once on
  // release.
  EXPECT_EQ(frames[7], 1);
  EXPECT_EQ(f->state, FLIPPER_REST);
  // Six presses during one rise give one sound; coming back to rest arms it again.
  EXPECT_EQ(flip_sounds(), 1);
  EXPECT_EQ(flippers.flipper_sound_armed, 1);
}

TEST_F(FlipperTest, SingleFrameFlipperRestsAfterTwoTicks) {
  flipper_rec* one = add_flipper(table.left_flippers, table.left_flipper_count, 1);
  // Frame 0 is both bottom and top here, so the rise ends on the first animate and the fall on the
  // second.
  flipper_press(one);
  flipper_animate(one);
  EXPECT_EQ(one->state, FLIPPER_FALLING);
  flipper_animate(one);
  EXPECT_EQ(one->state, FLIPPER_REST);
  EXPECT_EQ(one->frame, 0);
}

TEST_F(FlipperTest, OnlyTheFirstPressedFlipperSounds) {
  flipper_rec* second = add_flipper(table.right_flippers, table.right_flipper_count);
  second->sound = game_hook().sound_create("snd\\other.wav");
  // The second flipper is pressed first and uses up the shared arming, so the first one stays
  // silent.
  flipper_press(second);
  flipper_press(f);
  EXPECT_EQ(play_sandbox::log_lines("sound_play").size(), 1u);
  EXPECT_EQ(play_sandbox::log_lines("sound_play snd\\other").size(), 1u);
  // Pressed again while falling: it rises without a sound.
  flipper_animate(f);
  f->state = FLIPPER_FALLING;
  flipper_press(f);
  EXPECT_EQ(play_sandbox::log_lines("sound_play").size(), 1u);
}

TEST_F(FlipperTest, RisingFlipperKicksABallBetweenRestAndTop) {
  f->state = FLIPPER_RISING;
  f->frame = 1;
  // At x = 130 the resting outline is at z = 97.5 and the top one at 87.5, so z = 92 lies between
  // them.
  ball_body* b = sandbox.put_ball(0, 130, 92, 0.2f, 1.0f);
  ASSERT_EQ(flipper_collide(f, b, 0), 1);
  const line_seg& top = f->outline[2].seg[0];
  // With x1 = 100 and x2 = 140 this is -3 * 0.25 + 30 = 29.25, which goes to sin and cos as it is,
  // in radians. The absolute value keeps vz negative, up the table, whatever sign the cosine has.
  double angle = (120.0 / (top.x1 - top.x2)) * ((130.0 - top.x2) / (top.x1 - top.x2)) + 30.0;
  EXPECT_NEAR(b->vx, -4.4 * std::sin(angle), 1e-5);
  EXPECT_NEAR(b->vz, -std::fabs(4.4 * std::cos(angle)), 1e-5);
  // A kick also lifts the ball by 0.1, from 92 to 91.9.
  EXPECT_NEAR(b->z, 91.9, 1e-5);
  EXPECT_EQ(flippers.flipper_guard_tick, plat::tick_ms() + 500);
}

TEST_F(FlipperTest, NoKickBelowRestOrAboveTop) {
  f->state = FLIPPER_RISING;
  // At x = 130, z = 99 is past the resting outline's 97.5, and the 87 below is short of the top
  // outline's 87.5. Neither ball is kicked.
  ball_body* below = sandbox.put_ball(0, 130, 99, 0.2f, 1.0f);
  EXPECT_EQ(flipper_collide(f, below, 0), 0);
  EXPECT_FLOAT_EQ(below->vx, 0.2f);
  ball_body* above = sandbox.put_ball(0, 130, 87, 0.2f, 1.0f);
  EXPECT_EQ(flipper_collide(f, above, 0), 0);
}

TEST_F(FlipperTest, HighFrameKickStopsTheBall) {
  flipper_rec* tall = add_flipper(table.left_flippers, table.left_flipper_count, 8);
  tall->state = FLIPPER_RISING;
  // kick_speed[6] is 0, so the kick counts as a hit and lifts the ball but leaves it without
  // speed.
  tall->frame = 6;
  ball_body* b = sandbox.put_ball(0, 130, 92, 0.2f, 1.0f);
  ASSERT_EQ(flipper_collide(tall, b, 0), 1);
  EXPECT_EQ(b->vx, 0.0f);
  EXPECT_EQ(b->vz, 0.0f);
  EXPECT_NEAR(b->z, 91.9, 1e-5);
}

TEST_F(FlipperTest, VerticalTopSegmentKicksAtTheBaseAngle) {
  // Both ends share x = 120, so the slope term would divide by zero. The angle is then just 30,
  // and vz has to stay finite.
  f->outline[2].seg[0] = {120, 80, 120, 99};
  f->state = FLIPPER_RISING;
  ball_body* b = sandbox.put_ball(0, 125, 95, 0.2f, 1.0f);
  ASSERT_EQ(flipper_collide(f, b, 0), 1);
  EXPECT_NEAR(b->vx, -4.4 * std::sin(30.0), 1e-5);
  EXPECT_TRUE(std::isfinite(b->vz));
}

TEST_F(FlipperTest, RestingFlipperIsAWallOfFrameZero) {
  ball_body* b = sandbox.put_ball(0, 120, 93, 0.0f, 2.0f);
  b->prev_z = 92.8f;
  ASSERT_EQ(flipper_collide(f, b, 0), 1);
  EXPECT_LT(b->vz, 0.0f);
  // A resting flipper's wall keeps 0.4 of the speed: 2.0 becomes 0.8.
  EXPECT_NEAR(std::hypot(b->vx, b->vz), 2.0 * 0.4, 1e-5);
}

TEST_F(FlipperTest, FallingFlipperUsesCurrentOutlineUntilGuardPasses) {
  f->state = FLIPPER_FALLING;
  f->frame = 1;  // outline through (120, 90)
  flippers.flipper_guard_tick = plat::tick_ms() + 500;
  // z = 86 is 4 from the current outline at x = 120 but 9 from frame 0's, which passes z = 95
  // there. The same ball therefore hits only while the guard runs.
  ball_body* b = sandbox.put_ball(0, 120, 86, 0.0f, 2.0f);
  EXPECT_EQ(flipper_collide(f, b, 0), 1);
  plat::headless::advance(501);
  // After the guard a falling flipper below its top frame is solid with frame 0.
  ball_body* c = sandbox.put_ball(0, 120, 86, 0.0f, 2.0f);
  EXPECT_EQ(flipper_collide(f, c, 0), 0);
  ball_body* d = sandbox.put_ball(0, 120, 93, 0.0f, 2.0f);
  EXPECT_EQ(flipper_collide(f, d, 0), 1);
}

TEST_F(FlipperTest, NoContactWithoutObjectOverlap) {
  // x = 300 is far beyond the flipper, whose outline ends at x = 140.
  ball_body* b = sandbox.put_ball(0, 300, 93, 0.0f, 2.0f);
  EXPECT_EQ(flippers_collide(b, 0), 0);
}

}  // namespace
