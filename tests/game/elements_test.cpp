// Each kind of element against a ball: scoring, messages, holding and
// releasing, kicks and walls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/game_hooks.h"
#include "game/game_rules.h"
#include "game/internal/elements.h"
#include "game/internal/nudge.h"
#include "game/table.h"
#include "platform/headless/headless.h"
#include "platform/plat.h"
#include "tests/game/play_sandbox.h"

namespace {

// These tests put records straight into the global table, drive a ball into them with one direct
// call to an element's update or collide function, and then read back the ball, the score, the LCD
// text and the sound log. Time moves only when a test advances the headless clock, so each wait is
// checked on both sides of its limit where that matters. The sandbox member gives each test its
// own setup, and the fixed random seed makes released balls repeatable. Helpers hand out
// references into the table's arrays, so a test can go on changing a record after adding it.
struct ElementTest : ::testing::Test {
  play_sandbox sandbox;
  void SetUp() override { plat::srand(7); }

  static KO_SOUND* sound(const char* name) { return game_hook().sound_create(name); }
  // Counts the logged plays whose line matches the given start of a name, so "t0" would also count
  // a sound called "t0b". Keep sound names within one test from beginning with each other.
  static int plays(const char* name) {
    return static_cast<int>(play_sandbox::log_lines(std::string("sound_play ") + name).size());
  }
  // A horizontal line from x0 to x1 at z.
  static line_def flat_line(float x0, float x1, float z) {
    // Value-initialized, so every segment past the first stays zero. Segment order is x, z of one
    // end, then x, z of the other.
    line_def l{};
    l.count = 1;
    l.seg[0] = {x0, z, x1, z};
    return l;
  }
  // Adds a target whose wall lies at z = 100 from x = 80 to 120. Its three states differ in points
  // (100, 200, 300), text and message, so a test can tell from the score alone which states were
  // passed. The array bound is not checked here.
  target_rec& add_target(int type, int role, int cycle = 5) {
    target_rec& t = table.targets[table.target_count++];
    t.object = static_cast<int16_t>(sandbox.add_object(150, 100, 0, 100, 40, 20));
    t.animation = -1;
    t.type = static_cast<int16_t>(type);
    t.role = static_cast<int16_t>(role);
    t.Cycle = cycle;
    t.NoStates = 3;
    t.state_type = STATE_CYCLE;
    t.direction = 1;
    t.line = flat_line(80, 120, 100);
    for (int s = 0; s < 3; ++s) {
      t.Points[s] = 100 * (s + 1);
      std::snprintf(t.LCD[s], LCD_SIZE, "state %d", s);
      t.state_msg[s] = 20 + s;
    }
    t.sound[0] = sound("t0");
    t.sound[1] = sound("t1");
    // The number that the tests' lights listen for; a light added with trigger 9 shows whether the
    // target sent its message.
    t.Msg = 9;
    return t;
  }
  // The light's state serves as a message counter: it goes up by one for each trigger received,
  // and 50 states leave plenty of room before the cycle would start over.
  light_rec& add_light(int16_t trigger) {
    light_rec& l = table.lights[table.light_count++];
    l.display_tile = 1;
    l.TileOn = 10;
    l.NoStates = 50;
    l.state_type = STATE_CYCLE;
    l.trigger[l.NoTriggers++] = trigger;
    return l;
  }
};

TEST_F(ElementTest, SimpleTargetScoresOnceAndRearmsAfter400ms) {
  add_target(TARGET_SIMPLE, TARGET_SEND);
  light_rec& l = add_light(9);
  // The ball sits 2 short of the wall and moves towards it. A hit reverses vz, so the ball has to
  // be put back before every further hit.
  ball_body* b = sandbox.put_ball(0, 100, 98, 0, 1.0f);
  EXPECT_EQ(targets_update(b, 0), 1);
  EXPECT_EQ(rules.score, 100);
  EXPECT_EQ(plays("t0"), 1);
  EXPECT_STREQ(play.lcd_text, "state 0");
  EXPECT_EQ(play.lcd_until, plat::tick_ms() + 1000);
  EXPECT_EQ(l.state, 1);
  EXPECT_EQ(table.targets[0].state, 1);
  EXPECT_FLOAT_EQ(b->vz, -1.0f);
  // Hit again within 400 ms: it only bounces.
  plat::headless::advance(400);
  b = sandbox.put_ball(0, 100, 98, 0, 1.0f);
  EXPECT_EQ(targets_update(b, 0), 1);
  EXPECT_EQ(rules.score, 100);
  EXPECT_FLOAT_EQ(b->vz, -1.0f);
  // At exactly 400 ms the target was still resting; one more millisecond makes it score again. The
  // second state adds 200, giving 300 in total, and plays the second sound.
  plat::headless::advance(1);
  b = sandbox.put_ball(0, 100, 98, 0, 1.0f);
  EXPECT_EQ(targets_update(b, 0), 1);
  EXPECT_EQ(rules.score, 300);
  EXPECT_EQ(plays("t1"), 1);
  EXPECT_EQ(l.state, 2);
}

// With Cycle 0 the call answers 0 although the ball still bounces, so the return value alone does
// not tell whether a wall was met.
TEST_F(ElementTest, SimpleTargetWithoutActivationsOnlyBounces) {
  add_target(TARGET_SIMPLE, TARGET_SEND, 0);
  ball_body* b = sandbox.put_ball(0, 100, 98, 0, 1.0f);
  EXPECT_EQ(targets_update(b, 0), 0);
  EXPECT_EQ(rules.score, 0);
  EXPECT_FLOAT_EQ(b->vz, -1.0f);
}

TEST_F(ElementTest, SendChainScoresTwoStatesThenIsSpent) {
  target_rec& t = add_target(TARGET_SIMPLE, TARGET_SEND, 2);
  // Each pass waits 401 ms, so the rest period never blocks a hit. Hits three and four add nothing
  // because both activations are used up, and the count stays at 2.
  for (int hit = 0; hit < 4; ++hit) {
    ball_body* b = sandbox.put_ball(0, 100, 98, 0, 1.0f);
    targets_update(b, 0);
    plat::headless::advance(401);
  }
  EXPECT_EQ(rules.score, 100 + 200);
  EXPECT_EQ(t.activations, 2);
}

TEST_F(ElementTest, TiltedTargetOnlyBounces) {
  add_target(TARGET_SIMPLE, TARGET_SEND);
  // Tilt takes away the score but not the wall: the call still answers 1.
  tilt.tilted = 1;
  ball_body* b = sandbox.put_ball(0, 100, 98, 0, 1.0f);
  EXPECT_EQ(targets_update(b, 0), 1);
  EXPECT_EQ(rules.score, 0);
}

TEST_F(ElementTest, GrabTargetHoldsThenDropsBelowItsRect) {
  target_rec& t = add_target(TARGET_GRAB, TARGET_SEND);
  t.HotRect_x1 = 90;
  t.HotRect_z1 = 80;
  t.HotRect_x2 = 110;
  t.HotRect_z2 = 90;
  t.Delay = 2000;
  t.Dx = 0.5f;
  t.Dy = 1.0f;
  // The ball lies inside the 90..110 by 80..90 rectangle and well short of the wall at z = 100, so
  // it is the rectangle that catches it.
  ball_body* b = sandbox.put_ball(0, 100.7f, 85.2f, 0.3f, 0.3f);
  ASSERT_EQ(targets_update(b, 0), 1);
  EXPECT_EQ(b->moving, 0);
  EXPECT_FLOAT_EQ(b->x, 100.0f);
  EXPECT_FLOAT_EQ(b->z, 80.0f);
  // A grab shows its text for the target's Delay, here 2000 ms, where a simple target shows it for
  // 1000.
  EXPECT_EQ(play.lcd_until, plat::tick_ms() + 2000);
  EXPECT_EQ(rules.score, 100);
  plat::headless::advance(2000);
  targets_update(b, 0);
  EXPECT_EQ(b->moving, 0);
  // The hold ends only after more than Delay has passed, so the update at exactly 2000 ms leaves
  // the ball still.
  plat::headless::advance(1);
  targets_update(b, 0);
  EXPECT_EQ(b->moving, 1);
  EXPECT_FLOAT_EQ(b->x, 100.0f);
  // The ball is let go at z = 94, beyond the rectangle's far edge of 90, where the strict
  // rectangle test cannot catch it again.
  EXPECT_FLOAT_EQ(b->z, 90.0f + 3.0f + 1.0f);
  // A random part of up to 0.9 is added to Dx and Dy, so only a range can be checked; the small
  // extra allows for float rounding.
  EXPECT_GE(b->vx, 0.5f);
  EXPECT_LE(b->vx, 0.5f + 0.9f + 1e-6f);
  EXPECT_GE(b->vz, 1.0f);
  EXPECT_LE(b->vz, 1.0f + 0.9f + 1e-6f);
}

TEST_F(ElementTest, GrabRectIsStrictAndTruncatesTheBall) {
  target_rec& t = add_target(TARGET_GRAB, TARGET_SEND);
  t.HotRect_x1 = 110;  // corners in either order
  t.HotRect_z1 = 90;
  t.HotRect_x2 = 90;
  t.HotRect_z2 = 80;
  // Without a wall, an answer of 1 can only come from the rectangle.
  t.line = line_def{};
  ball_body* b = sandbox.put_ball(0, 90.9f, 85, 0, 0);  // truncates to 90: on the edge
  EXPECT_EQ(targets_update(b, 0), 0);
  b = sandbox.put_ball(0, 91.0f, 85, 0, 0);
  EXPECT_EQ(targets_update(b, 0), 1);
  EXPECT_EQ(point_in_rect(0, 0, 10, 10, 5, 5), 1);
  EXPECT_EQ(point_in_rect(0, 0, 10, 10, 10, 5), 0);
}

TEST_F(ElementTest, TeleporterSwallowsAndReleasesAtItsExit) {
  teleporter_rec& tp = table.teleporters[table.teleporter_count++];
  tp.entry_x = 50;
  tp.entry_z = 50;
  tp.exit_x = 200;
  tp.exit_y = 2;
  tp.exit_z = 60;
  tp.Delay = 300;
  tp.Points = 1000;
  tp.Msg = 9;
  tp.sound = sound("tele");
  std::strcpy(tp.LCD, "Beam");
  light_rec& l = add_light(9);
  // 3.9 off the entry on both axes is still caught; the next test shows that 4 on one axis is not.
  ball_body* b = sandbox.put_ball(0, 53.9f, 46.1f, 1, 1);
  ASSERT_EQ(teleporter_enter(b, 0), 1);
  EXPECT_EQ(b->moving, 0);
  EXPECT_EQ(table.balls[0].visible, 0);
  EXPECT_EQ(rules.score, 1000);
  EXPECT_EQ(l.state, 1);
  EXPECT_EQ(plays("tele"), 1);
  // While swallowed, the ball's object is parked far below the table as well as being marked
  // invisible.
  EXPECT_NEAR(level.objects[table.balls[0].object].y, -999.0, 1e-9);
  plat::headless::advance(300);
  teleporter_release_balls(b, 0);
  EXPECT_EQ(b->moving, 0);
  plat::headless::advance(1);
  teleporter_release_balls(b, 0);
  EXPECT_EQ(b->moving, 1);
  EXPECT_EQ(table.balls[0].visible, 1);
  EXPECT_FLOAT_EQ(b->x, 200);
  EXPECT_FLOAT_EQ(b->y, 2);
  EXPECT_FLOAT_EQ(b->z, 60);
  // The ball leaves with a fixed velocity. Its speed on entry, 1 on each axis, is not carried
  // through.
  EXPECT_FLOAT_EQ(b->vx, 0.04f);
  EXPECT_FLOAT_EQ(b->vz, 0.5f);
  EXPECT_EQ(tp.busy, 0);
}

TEST_F(ElementTest, TeleporterIgnoresBallsWhileTiltedOrOutsideItsSquare) {
  teleporter_rec& tp = table.teleporters[table.teleporter_count++];
  tp.entry_x = 50;
  tp.entry_z = 50;
  ball_body* b = sandbox.put_ball(0, 54, 50, 1, 1);
  EXPECT_EQ(teleporter_enter(b, 0), 0);
  tilt.tilted = 1;
  // This ball is right on the entry, so only the tilt can be the reason for the refusal.
  b = sandbox.put_ball(0, 50, 50, 1, 1);
  EXPECT_EQ(teleporter_enter(b, 0), 0);
  EXPECT_EQ(b->moving, 1);
}

TEST_F(ElementTest, DropHoleCatchesEvenWhenTiltedAndSpitsOut) {
  drophole_rec& h = table.dropholes[table.drophole_count++];
  h.object = sandbox.add_object(10, 100, 0, 100, 20, 10);
  h.x = 100;
  h.z = 100;
  h.Radius = 5;
  h.Delay = 1000;
  h.Dx = -0.5f;
  h.Dy = -1.5f;
  h.Points = 50;
  tilt.tilted = 1;
  // The ball is 1 and 4 off the centre, a distance of about 4.12, which is inside the radius of 5.
  ball_body* b = sandbox.put_ball(0, 101, 104, 0.2f, 0.5f);
  ASSERT_EQ(drophole_update(b, 0), 1);
  EXPECT_EQ(rules.score, 50);
  EXPECT_EQ(b->moving, 0);
  EXPECT_FLOAT_EQ(b->x, 100);
  // Held one radius short of the centre: 100 - 5 = 95.
  EXPECT_FLOAT_EQ(b->z, 95);
  plat::headless::advance(1001);
  // The update that releases the ball answers 0, unlike the one that caught it. Dx and Dy become
  // its velocity without a random part.
  EXPECT_EQ(drophole_update(b, 0), 0);
  EXPECT_EQ(b->moving, 1);
  EXPECT_FLOAT_EQ(b->vx, -0.5f);
  EXPECT_FLOAT_EQ(b->vz, -1.5f);
  EXPECT_EQ(h.state, 0);
  // Where it was let out it is not caught again.
  EXPECT_EQ(drophole_update(b, 0), 0);
}

TEST_F(ElementTest, FirstPopInTableOrderKicksAwayFromItsCentre) {
  // Both pops share one place, so the ball touches both and only table order decides. Different
  // points and sounds show which one answered.
  for (int i = 0; i < 2; ++i) {
    pop_rec& p = table.pops[table.pop_count++];
    p.object = static_cast<int16_t>(sandbox.add_object(20, 100, 0, 100, 20, 10));
    p.animation = -1;
    p.x = 100;
    p.z = 100;
    p.Radius = 6;
    p.Strength = 1.0f;
    p.Points = 10 * (i + 1);
    p.sound = sound(i == 0 ? "pop1" : "pop2");
    std::strcpy(p.LCD, i == 0 ? " hidden" : "Pop!");
  }
  // The ball's object stands radius further down the table than the ball.
  ball_body* b = sandbox.put_ball(0, 96, 97, 0.6f, 0.8f);
  ASSERT_EQ(pops_collide(b, 0), 1);
  EXPECT_EQ(rules.score, 10);
  EXPECT_EQ(plays("pop1"), 1);
  EXPECT_EQ(plays("pop2"), 0);
  EXPECT_STREQ(play.lcd_text, "");  // a text starting with a blank is not shown
  // The incoming speed, hypot(0.6, 0.8) = 1, plus the pop's Strength of 1.
  double speed = 1.0 + 1.0;
  EXPECT_NEAR(std::hypot(b->vx, b->vz), speed, 1e-5);
  EXPECT_LT(b->vx, 0.0f);  // away from the pop, which lies right of the ball
  EXPECT_EQ(table.pops[0].anim_pending, 1);
  // A sub-step without a pop hit starts the pending animation.
  b = sandbox.put_ball(0, 10, 10, 0, 0);
  EXPECT_EQ(pops_collide(b, 0), 0);
  EXPECT_EQ(table.pops[0].anim_pending, 0);
}

TEST_F(ElementTest, PopSpeedIsCappedAtThree) {
  pop_rec p{};
  p.x = 100;
  p.z = 100;
  p.Strength = 2.5f;
  ball_body b{};
  b.x = 100;
  b.z = 95;
  b.vx = 1;
  b.vz = 1;
  // The incoming speed is about 1.41, and with 2.5 added it would be 3.91, so the cap of 3
  // applies. The direction comes from the centres alone: the ball is straight above the pop, so
  // its sideways motion is lost.
  pop_bounce(&b, &p);
  EXPECT_NEAR(b.vx, 0.0, 1e-5);
  EXPECT_NEAR(b.vz, -3.0, 1e-5);
}

TEST_F(ElementTest, BumperKicksOnItsHotSegmentOnly) {
  bumper_rec& bu = table.bumpers[table.bumper_count++];
  bu.object = static_cast<int16_t>(sandbox.add_object(40, 100, 0, 100, 40, 20));
  bu.animation = -1;
  bu.Dx = 1.0f;
  bu.Dy = -1.0f;
  bu.Points = 25;
  bu.sound = sound("bump");
  bu.line.count = 2;
  bu.line.seg[0] = {80, 100, 120, 100};
  bu.line.seg[1] = {120, 100, 120, 60};
  // HotLine counts from 1, so 1 means seg[0], the segment this ball touches.
  bu.HotLine = 1;
  ball_body* b = sandbox.put_ball(0, 100, 98, 0.6f, 0.8f);
  // The kick starts from the previous position, not the current one: x becomes 99.9 + 1 and z
  // becomes 97.9 - 1. The velocity is replaced by Dx and Dy rather than reflected.
  b->prev_x = 99.9f;
  b->prev_z = 97.9f;
  ASSERT_EQ(bumper_collide(b, 0), 1);
  EXPECT_FLOAT_EQ(b->vx, 1.0f);
  EXPECT_FLOAT_EQ(b->vz, -1.0f);
  EXPECT_FLOAT_EQ(b->x, 99.9f + 1.0f);
  EXPECT_FLOAT_EQ(b->z, 97.9f - 1.0f);
  EXPECT_EQ(rules.score, 25);
  EXPECT_EQ(plays("bump"), 1);
  // HotLine 0 gives no hot segment: the ball only bounces.
  bu.HotLine = 0;
  b = sandbox.put_ball(0, 100, 98, 0.6f, 0.8f);
  EXPECT_EQ(bumper_collide(b, 0), 1);
  EXPECT_EQ(rules.score, 25);
  EXPECT_NEAR(std::hypot(b->vx, b->vz), 1.0, 1e-5);
}

TEST_F(ElementTest, BarrierFallsOnItsHitCountthScoringHit) {
  barrier_rec& ba = table.barriers[table.barrier_count++];
  ba.object = static_cast<int16_t>(sandbox.add_object(50, 100, 0, 100, 40, 20));
  ba.HitCount = 3;
  // The hit count starts at 1, and with HitCount 3 it takes three scoring hits to bring the
  // barrier down.
  ba.hits = 1;
  ba.standing = 1;
  ba.Points = 5;
  std::strcpy(ba.LCD, "Hit");
  std::strcpy(ba.LCD_Destroyed, "Down");
  ba.line = flat_line(80, 120, 100);
  auto hit_from_below = [&](float vz) {
    ball_body* b = sandbox.put_ball(0, 100, 102, 0, vz);
    return barrier_collide(b, 0);
  };
  EXPECT_EQ(hit_from_below(-0.3f), 0);  // bounces down at 0.3: no scoring hit
  EXPECT_EQ(rules.score, 0);
  EXPECT_EQ(hit_from_below(-1.0f), 1);
  EXPECT_EQ(hit_from_below(-1.0f), 1);
  EXPECT_EQ(ba.standing, 1);
  EXPECT_EQ(hit_from_below(-1.0f), 1);
  EXPECT_EQ(ba.standing, 0);
  // Three scoring hits of 5 points; the slow first one added nothing. The last hit shows the
  // destroyed text and sinks the object.
  EXPECT_EQ(rules.score, 15);
  EXPECT_STREQ(play.lcd_text, "Down");
  EXPECT_NEAR(level.objects[ba.object].y, -100.0, 1e-9);
}

TEST_F(ElementTest, BarrierFromTheFarSideEndsOnItsFirstSegment) {
  barrier_rec& ba = table.barriers[table.barrier_count++];
  ba.object = static_cast<int16_t>(sandbox.add_object(50, 100, 0, 100, 40, 20));
  ba.standing = 1;
  ba.line.count = 2;
  ba.line.seg[0] = {0, 150, 10, 150};    // far from the ball, which is above it
  ba.line.seg[1] = {80, 100, 120, 100};  // the one it touches
  ball_body* b = sandbox.put_ball(0, 100, 98, 0, 1.0f);
  EXPECT_EQ(barrier_collide(b, 0), 1);
  EXPECT_FLOAT_EQ(b->vz, 1.0f);  // the touched segment was never tested
}

TEST_F(ElementTest, SpinnerScoresAPassAndIsBusyFor500ms) {
  spinner_rec& sp = table.spinners[table.spinner_count++];
  sp.object = static_cast<int16_t>(sandbox.add_object(70, 100, 0, 100, 40, 20));
  sp.up_animation = sp.down_animation = -1;
  sp.Points = 7;
  sp.line = flat_line(80, 120, 100);
  ball_body* b = sandbox.put_ball(0, 100, 98, 0, 1.0f);
  ASSERT_EQ(spinner_collide(b, 0), 1);
  EXPECT_EQ(rules.score, 7);
  EXPECT_FLOAT_EQ(b->vz, 1.0f);  // passes through
  // The ball is unchanged and still on the line, so this 0 comes from the busy time and not from a
  // miss.
  EXPECT_EQ(spinner_collide(b, 0), 0);
  plat::headless::advance(501);
  EXPECT_EQ(spinner_collide(b, 0), 1);
  EXPECT_EQ(rules.score, 14);
}

TEST_F(ElementTest, RailsAreWalls) {
  // A rail needs only its line: no object, points or sound are set up for it.
  table.rails[table.rail_count++].line = flat_line(80, 120, 100);
  ball_body* b = sandbox.put_ball(0, 100, 98, 0, 1.0f);
  EXPECT_EQ(rail_collide(b, 0), 1);
  EXPECT_FLOAT_EQ(b->vz, -1.0f);
}

}  // namespace
