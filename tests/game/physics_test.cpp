// Ball motion and the collision response against segments, against the
// numbers the tables are tuned with.
#include <gtest/gtest.h>

#include <cmath>

#include "game/ball.h"
#include "game/game_rules.h"
#include "game/internal/geometry.h"
#include "platform/plat.h"
#include "tests/game/play_sandbox.h"
#include "tests/support/game_hook_recorder.h"

namespace {

// Checks segment distance, bounce response and the per-tick ball step by placing segments and
// balls by hand and comparing the results with fixed numbers. The Geometry tests call the segment
// functions directly and read the distance these leave in the shared geometry state. The
// PhysicsTest tests put a ball into a table slot, run one bounce or step on it, then read back its
// body and the recorded sounds. The sound record keeps growing, so a loop that counts hits clears
// it before each case.
constexpr float kPi = 3.14159265f;

struct PhysicsTest : ::testing::Test {
  play_sandbox sandbox;
  void SetUp() override {
    // A fixed seed keeps the sideways jitter in ball_step the same on every run.
    plat::srand(1);
    table.ball_hit_snd = game_hook().sound_create("snd\\ball_hit.wav");
    game_hook_log().clear();
  }
  // Counts hits since the log was last cleared, not since the last bounce.
  int hit_sounds() { return static_cast<int>(play_sandbox::log_lines("sound_play snd\\ball_hit").size()); }
};

TEST(Geometry, PointSegmentDistanceByOrientation) {
  struct Case {
    line_seg s;
    double x, z, r;
    int contact;
    double distance;  // recorded distance, or -1 when none is recorded
  };
  const Case cases[] = {
      {{10, 0, 10, 20}, 12, 5, 3, 1, 2.0},    // vertical, within reach
      {{10, 0, 10, 20}, 14, 5, 3, 0, -1},     // vertical, too far
      {{10, 0, 10, 20}, 11, 25, 3, 0, -1},    // vertical, beyond the end
      {{0, 10, 20, 10}, 5, 8, 3, 1, 2.0},     // horizontal
      {{20, 10, 0, 10}, 5, 12.5, 3, 1, 2.5},  // horizontal, ends swapped
      {{0, 0, 40, 30}, 20, 12, 3, 1, 2.4},    // oblique, inside the box
      {{0, 0, 40, 30}, 20, 20, 3, 0, 1.6},    // oblique, recorded but too far (|60-80|/5 = 4)
      {{0, 0, 40, 30}, 41, 30, 3, 0, -1},     // oblique, beyond the end: no contact at all
  };
  for (const Case& c : cases) {
    // Distances are not negative, so -1 left in place proves that this case recorded nothing,
    // rather than showing the previous case's value.
    geometry.last_segment_distance = -1.0;
    EXPECT_EQ(point_segment_distance(&c.s, c.x, c.z, c.r), c.contact) << c.x << "," << c.z;
    if (c.distance < 0) {
      EXPECT_EQ(geometry.last_segment_distance, -1.0);
    } else if (c.contact) {
      EXPECT_NEAR(geometry.last_segment_distance, c.distance, 1e-6);
    }
  }
  // A miss inside an oblique segment's box still records its distance: |30*20 - 40*20| / 50 = 4,
  // over the reach of 3. The loop compares distances only for contacts, so this one is checked
  // here.
  geometry.last_segment_distance = -1.0;
  point_segment_distance(&cases[6].s, 20, 20, 3);
  EXPECT_NEAR(geometry.last_segment_distance, 4.0, 1e-6);
}

TEST(Geometry, NearestSegmentTakesTheClosestRecorded) {
  line_def line{};
  line.count = 3;
  line.seg[0] = {0, 0, 0, 100};    // vertical at x = 0
  line.seg[1] = {5, 0, 5, 100};    // vertical at x = 5
  line.seg[2] = {50, 0, 50, 100};  // far away
  // At x = 4 the distances are 4 and 1, so only segment 1 is within the reach of 3; at x = 1 they
  // swap and segment 0 wins.
  EXPECT_EQ(line_nearest_segment(&line, 4.0, 50.0, 3.0), 1);
  EXPECT_EQ(line_nearest_segment(&line, 1.0, 50.0, 3.0), 0);
  EXPECT_EQ(line_nearest_segment(&line, 25.0, 50.0, 3.0), -1);
  // The segments are still filled in; the count alone decides what is searched.
  line.count = 0;
  EXPECT_EQ(line_nearest_segment(&line, 1.0, 50.0, 3.0), -1);
}

TEST(Geometry, PointAboveSegment) {
  line_seg flat{0, 10, 20, 10};
  // The result is 1 on the larger-z side. A point exactly on a flat segment counts as above, while
  // one exactly on the slant (z = 15 at x = 20) does not.
  EXPECT_EQ(segment_point_above(&flat, 5, 10), 1);
  EXPECT_EQ(segment_point_above(&flat, 5, 9.9f), 0);
  line_seg slant{0, 0, 40, 30};
  EXPECT_EQ(segment_point_above(&slant, 20, 16), 1);
  EXPECT_EQ(segment_point_above(&slant, 20, 15), 0);
  // A vertical segment is judged against its middle instead of dividing by 0.
  line_seg upright{10, 0, 10, 20};
  EXPECT_EQ(segment_point_above(&upright, 10, 11), 1);
  EXPECT_EQ(segment_point_above(&upright, 3, 9), 0);
}

TEST(Geometry, BearingRunsFullCircle) {
  EXPECT_NEAR(point_bearing_2d(0, 0, 1, 0), 0.0, 1e-6);
  EXPECT_NEAR(point_bearing_2d(0, 0, 0, 1), kPi / 2, 1e-6);
  EXPECT_NEAR(point_bearing_2d(0, 0, -1, 0), kPi, 1e-6);
  // Bearings run from 0 up to 2 pi, so straight down is about 4.712, not -pi / 2.
  EXPECT_NEAR(point_bearing_2d(0, 0, 0, -1), 6.283185308 - kPi / 2, 1e-6);
  EXPECT_EQ(point_bearing_2d(3, 4, 3, 4), 0.0f);  // equal points have no direction
  EXPECT_NEAR(point_distance_2d(0, 0, 3, 4), 5.0, 1e-6);
}

TEST_F(PhysicsTest, VerticalSegmentReversesVxAndPushesOut) {
  ball_body* b = sandbox.put_ball(0, 10, 5, 1.0f, 0.5f);
  // Differs from the current position to show where the push starts: 9 - 5 = 4, whereas starting
  // from x = 10 would give 5.
  b->prev_x = 9;
  b->prev_z = 4;
  line_seg wall{12, 0, 12, 20};
  ASSERT_EQ(ball_segment_bounce(&wall, b, 3.0f, 0.5f), 1);
  EXPECT_FLOAT_EQ(b->vx, -1.0f);
  EXPECT_FLOAT_EQ(b->vz, 0.5f);
  EXPECT_FLOAT_EQ(b->x, 9 - 5.0f);  // previous x, moved by radius + 2 away
  EXPECT_FLOAT_EQ(b->z, 4);
}

TEST_F(PhysicsTest, HorizontalSegmentReversesVz) {
  ball_body* b = sandbox.put_ball(0, 10, 12, 0.3f, -1.0f);
  b->prev_z = 13;
  line_seg wall{0, 10, 20, 10};
  ASSERT_EQ(ball_segment_bounce(&wall, b, 3.0f, 0.5f), 1);
  EXPECT_FLOAT_EQ(b->vz, 1.0f);
  EXPECT_FLOAT_EQ(b->z, 13 + 5.0f);
}

// For this ball vx keeps its sign and vz flips, both scaled by e: 0.5 gives (1.1, -1.1). The push
// is the radius alone and only along z, unlike the radius + 2 of upright and flat walls.
TEST_F(PhysicsTest, ObliqueReflectionKeepsRestitutionTimesSpeed) {
  for (float e : {0.5f, 1.0f}) {
    ball_body* b = sandbox.put_ball(0, 20, 12, 2.2f, 2.2f);
    b->prev_x = 19.78f;
    b->prev_z = 11.78f;
    game_hook_log().clear();
    line_seg s{0, 0, 40, 30};
    ASSERT_EQ(ball_segment_bounce(&s, b, 3.0f, e), 1);
    EXPECT_NEAR(b->vx, 2.2 * e, 1e-5);
    EXPECT_NEAR(b->vz, -2.2 * e, 1e-5);
    EXPECT_FLOAT_EQ(b->x, 19.78f);
    EXPECT_FLOAT_EQ(b->z, 11.78f - 3.0f);  // above the line: pushed up the table by the radius
    EXPECT_EQ(hit_sounds(), 1);
  }
}

TEST_F(PhysicsTest, ReflectionAtRestStaysFinite) {
  ball_body* b = sandbox.put_ball(0, 20, 12, 0.0f, 0.0f);
  line_seg s{0, 0, 40, 30};
  b->vz = 0.0f;
  // Not sliding (vz is not positive): the reflection runs with speed 0.
  ASSERT_EQ(ball_segment_bounce(&s, b, 3.0f, 0.5f), 1);
  EXPECT_EQ(b->vx, 0.0f);
  EXPECT_EQ(b->vz, 0.0f);
  EXPECT_TRUE(std::isfinite(b->x) && std::isfinite(b->z));
  // The contact is still reported as 1, but a ball without speed makes no sound.
  EXPECT_EQ(hit_sounds(), 0);
}

TEST_F(PhysicsTest, SlowBallSlidesAlongObliqueSegment) {
  ball_body* b = sandbox.put_ball(0, 20, 12, 0.5f, 0.5f);
  b->prev_x = 19.9f;
  b->prev_z = 11.9f;
  line_seg s{0, 0, 40, 30};
  ASSERT_EQ(ball_segment_bounce(&s, b, 3.0f, 0.5f), 1);
  // The slide keeps 99% of the speed and takes the segment's direction (40, 30) / 50 = (0.8, 0.6),
  // giving about (0.560, 0.420). Restitution plays no part, and the ball is lifted by just 0.05.
  double speed = 0.99 * std::sqrt(0.5);
  EXPECT_NEAR(b->vx, speed * 0.8, 1e-6);
  EXPECT_NEAR(b->vz, speed * 0.6, 1e-6);
  EXPECT_FLOAT_EQ(b->x, 19.9f);
  EXPECT_FLOAT_EQ(b->z, 11.9f - 0.05f);
  // A descending slope turns the slide the other way.
  ball_body* c = sandbox.put_ball(1, 20, 12, 0.5f, 0.5f);
  line_seg down{0, 30, 40, 0};
  ASSERT_EQ(ball_segment_bounce(&down, c, 3.0f, 0.5f), 1);
  EXPECT_LT(c->vx, 0.0f);
  EXPECT_GT(c->vz, 0.0f);
}

TEST_F(PhysicsTest, ContactBeyondSegmentEndIsNone) {
  // The endless line would pass only |30*45 - 40*33| / 50 = 0.6 away, well within reach; the miss
  // comes from x = 45 lying past the end at 40.
  ball_body* b = sandbox.put_ball(0, 45, 33, 1.0f, 1.0f);
  line_seg s{0, 0, 40, 30};
  EXPECT_EQ(ball_segment_bounce(&s, b, 3.0f, 0.5f), 0);
  EXPECT_FLOAT_EQ(b->vx, 1.0f);
  EXPECT_FLOAT_EQ(b->x, 45.0f);
}

TEST_F(PhysicsTest, LineBounceUsesHalfRestitution) {
  line_def line{};
  line.count = 1;
  line.seg[0] = {0, 0, 40, 30};
  ball_body* b = sandbox.put_ball(0, 20, 12, 2.2f, 2.2f);
  ASSERT_EQ(ball_line_bounce(&line, b), 1);
  EXPECT_NEAR(b->vx, 1.1, 1e-5);
  EXPECT_NEAR(b->vz, -1.1, 1e-5);
}

TEST_F(PhysicsTest, GravityAddsPerTick) {
  ball_body* b = sandbox.put_ball(0, 100, 100, 0.0f, 0.0f);
  ball_step(b, 0);
  // One step runs ten sub-steps, each adding 0.0007 to vz.
  EXPECT_NEAR(b->vz, 10 * 0.0007, 1e-7);
  EXPECT_NEAR(b->x, 100.0, 10 * 0.0005 + 1e-4);  // only the jitter moves it across
  // A held ball neither falls nor moves.
  b->moving = 0;
  b->vz = 0.0f;
  float z = b->z;
  ball_step(b, 0);
  EXPECT_EQ(b->vz, 0.0f);
  EXPECT_EQ(b->z, z);
}

TEST_F(PhysicsTest, SpeedIsClampedPerAxisAtTheSubStepEnd) {
  ball_body* b = sandbox.put_ball(0, 100, 200, 3.0f, -5.2f);
  ball_step(b, 0);
  EXPECT_FLOAT_EQ(b->vx, 2.2f);
  // The first sub-step ends by clamping -5.2 to -2.2, which swallows its own gravity; the nine
  // after it add 0.0063.
  EXPECT_NEAR(b->vz, -2.2 + 9 * 0.0007, 1e-6);
  // The first sub-step moved by the unclamped speed.
  EXPECT_GT(b->x, 100 + 0.3f + 9 * 0.22f - 0.01f);
}

TEST_F(PhysicsTest, BordersReflectWithSevenTenths) {
  struct Case {
    float x, z, vx, vz;
    float want_x, want_z, want_vx, want_vz;
  };
  const Case cases[] = {
      {0, 100, -1.0f, 0, 1, 100, 0.7f, 0},      // on the left border
      {320, 100, 1.0f, 0, 319, 100, -0.7f, 0},  // right border
      {100, 0, 0, -1.0f, 100, 1, 0, 0.7f},      // top border
  };
  for (const Case& c : cases) {
    ball_body* b = sandbox.put_ball(0, c.x, c.z, c.vx, c.vz);
    // The border test runs even for a held ball, so neither gravity nor travel blurs the expected
    // values.
    b->moving = 0;  // keep the border test alone
    game_hook_log().clear();
    ball_step(b, 0);
    EXPECT_FLOAT_EQ(b->x, c.want_x);
    EXPECT_FLOAT_EQ(b->z, c.want_z);
    // Ten sub-steps: the first bounces, the others find the ball inside.
    EXPECT_NEAR(b->vx, c.want_vx, 1e-6);
    EXPECT_NEAR(b->vz, c.want_vz, 1e-6);
    EXPECT_EQ(hit_sounds(), 1);
  }
}

TEST_F(PhysicsTest, DrainLineIsElevenAboveTheBottom) {
  // Starting from two shows that the drain takes exactly one ball off the count.
  rules.balls_in_play = 2;
  ball_body* b = sandbox.put_ball(0, 100, 400 - 11.01f, 0, 0);
  b->moving = 0;
  ball_step(b, 0);
  EXPECT_EQ(b->in_play, 1);
  // The line itself drains: 388.99 stays in play, 389 does not.
  b->z = 400 - 11;
  ball_step(b, 0);
  EXPECT_EQ(b->in_play, 0);
  EXPECT_EQ(rules.balls_in_play, 1);
  EXPECT_EQ(table.balls[0].visible, 0);
  EXPECT_NEAR(level.objects[table.balls[0].object].y, -999.0, 1e-9);
}

TEST_F(PhysicsTest, RollFramesAdvancePastEightAndWrap) {
  ball_slot& slot = table.balls[0];
  // Each call adds 3 to the accumulator. Passing 8 advances one frame and resets it to 0 instead
  // of carrying the extra 1, so every frame takes three calls here; after frame 9 comes 0.
  slot.body.vx = 1.5f;
  slot.body.vz = 1.5f;
  slot.roll_frame = 8;
  ball_roll_anim(&slot);  // 3
  ball_roll_anim(&slot);  // 6
  EXPECT_EQ(slot.roll_frame, 8);
  ball_roll_anim(&slot);  // 9 > 8
  EXPECT_EQ(slot.roll_frame, 9);
  EXPECT_EQ(slot.roll_acc, 0.0f);
  for (int i = 0; i < 3; ++i) ball_roll_anim(&slot);
  EXPECT_EQ(slot.roll_frame, 0);
}

TEST_F(PhysicsTest, NoVelocityEverBecomesNanOnDegenerateSegments) {
  line_def line{};
  line.count = 3;
  line.seg[0] = {10, 10, 10, 10};  // a point
  // The ends differ by just enough to stay distinct as floats, so this is not an exactly vertical
  // segment but one with a slope near two million.
  line.seg[1] = {10, 10, 10.00001f, 30};
  line.seg[2] = {10, 10, 30, 10.00001f};
  for (float vx : {0.0f, 0.5f, -2.2f})
    for (float vz : {0.0f, 0.5f, -2.2f}) {
      // Half a unit from the corner the ball is within reach of all three segments, and the speeds
      // cover rest, slow and the limit.
      ball_body* b = sandbox.put_ball(0, 10.5f, 10.5f, vx, vz);
      ball_line_bounce(&line, b);
      EXPECT_TRUE(std::isfinite(b->vx) && std::isfinite(b->vz) && std::isfinite(b->x) &&
                  std::isfinite(b->z));
    }
}

}  // namespace
