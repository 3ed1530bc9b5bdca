// Messages between elements: matching, every receiver, delays and the
// state machines of lights and targets.
#include <gtest/gtest.h>

#include <cstring>

#include "game/game_rules.h"
#include "game/game_settings.h"
#include "game/internal/triggers.h"
#include "game/table.h"
#include "tests/game/play_sandbox.h"
#include "tests/support/game_hook_recorder.h"

namespace {

// Checks how messages, each a pair of numbers, reach lights, targets, delays and the ball rules on
// a table filled in memory. The helpers append elements to the global table; the tests then send
// pairs, or advance a state directly, and read the fields back. Elements are addressed by index,
// which counts on the table starting out empty. Tiles 10 to 19 get the pictures 110 to 119, so the
// picture on a light's tile tells which state it was drawn for.
struct TriggerTest : ::testing::Test {
  play_sandbox sandbox;

  // State n of the light maps to tile 10 + n, whose picture SetUp makes 110 + n, and that picture
  // lands on tile 1. The direction starts at 1 so that a ping-pong light climbs first.
  light_rec& add_light(std::initializer_list<int16_t> triggers, int type = STATE_CYCLE,
                       int states = 4) {
    light_rec& l = table.lights[table.light_count++];
    l.display_tile = 1;
    l.TileOn = 10;
    l.NoStates = states;
    l.state_type = type;
    l.direction = 1;
    for (int16_t t : triggers) l.trigger[l.NoTriggers++] = t;
    return l;
  }
  // Once `count` matching messages have come in, the delay sends msg as both numbers of a new
  // pair.
  delay_rec& add_delay(int count, int msg, std::initializer_list<int16_t> triggers) {
    delay_rec& d = table.delays[table.delay_count++];
    d.Count = count;
    d.Msg = msg;
    for (int16_t t : triggers) d.trigger[d.NoTriggers++] = t;
    return d;
  }
  void SetUp() override {
    for (int t = 10; t < 20; ++t) level.tiles[t].up_bitmap = static_cast<int16_t>(100 + t);
  }
};

TEST_F(TriggerTest, LightWithATriggerTwiceAdvancesTwice) {
  light_rec& l = add_light({5, 5});
  deliver_msg(5, 5);
  EXPECT_EQ(l.state, 2);
  // The tile shows the state before the last advance.
  EXPECT_EQ(level.tiles[1].up_bitmap, 100 + 10 + 1);
}

TEST_F(TriggerTest, MatchingNeedsTheFirstNumber) {
  light_rec& l = add_light({7});
  delay_rec& d = add_delay(5, 0, {7});
  table.extraball_triggers.trigger[table.extraball_triggers.NoTriggers++] = 7;
  table.multiball_triggers.trigger[table.multiball_triggers.NoTriggers++] = 7;
  rules.balls_left = 1;
  target_rec& t = table.targets[table.target_count++];
  t.role = TARGET_RECEIVE;
  t.NoStates = 3;
  t.state_type = STATE_CYCLE;
  t.Cycle = 5;
  t.state_msg[0] = 7;
  deliver_msg(0, 7);
  EXPECT_EQ(l.state, 0);
  EXPECT_EQ(d.hits, 0);
  EXPECT_EQ(rules.balls_left, 1);
  EXPECT_EQ(play.ball_in_launcher, 0);
  EXPECT_EQ(t.state, 1);
  // The second number alone matches while the first is set.
  deliver_msg(3, 7);
  EXPECT_EQ(l.state, 1);
  EXPECT_EQ(d.hits, 1);
}

TEST_F(TriggerTest, DelayCompletesAtItsCountOnly) {
  add_delay(3, 42, {9});
  light_rec& l = add_light({42});
  for (int i = 0; i < 2; ++i) deliver_msg(9, 9);
  EXPECT_EQ(l.state, 0);
  deliver_msg(9, 9);
  EXPECT_EQ(l.state, 1);
  // These bring the hits to 13. Completion is a test for equality with 3, so going past it sends
  // nothing more.
  for (int i = 0; i < 10; ++i) deliver_msg(9, 9);
  EXPECT_EQ(l.state, 1);
  // It completes again only once its 16-bit count wraps around.
  table.delays[0].hits = 65535;
  deliver_msg(9, 9);  // 0
  deliver_msg(9, 9);
  deliver_msg(9, 9);
  deliver_msg(9, 9);  // 3
  EXPECT_EQ(l.state, 2);
}

// The exchange ends because hits are compared for equality: (1, 1) completes a, which sends (2,
// 2); that completes b, which sends (1, 1); this raises a to 2 hits, past its count of 1.
TEST_F(TriggerTest, DelaysTriggeringEachOtherCompleteOnce) {
  delay_rec& a = add_delay(1, 2, {1});
  delay_rec& b = add_delay(1, 1, {2});
  // Fifty states keep the light from wrapping, so its state is the number of messages it heard.
  light_rec& l = add_light({1, 2}, STATE_CYCLE, 50);
  deliver_msg(1, 1);
  EXPECT_EQ(a.hits, 2);
  EXPECT_EQ(b.hits, 1);
  // (1,1) itself, then (2,2) from the first delay and (1,1) from the second.
  EXPECT_EQ(l.state, 3);
}

TEST_F(TriggerTest, ExtraBallUpToTheBallsSetting) {
  table.extraball_triggers.trigger[table.extraball_triggers.NoTriggers++] = 4;
  setup.table_balls = 3;
  game_new();  // the first ball of a game: every ball is still left
  play.lcd_text[0] = '\0';
  deliver_msg(4, 4);
  EXPECT_EQ(rules.balls_left, 3);
  EXPECT_STREQ(play.lcd_text, "");
  rules.balls_left = 2;
  deliver_msg(4, 4);
  EXPECT_EQ(rules.balls_left, 3);
  EXPECT_STREQ(play.lcd_text, "Extraball!");
}

TEST_F(TriggerTest, MultiballLoadsTheLauncherUnlessTenBallsPlay) {
  table.multiball_triggers.trigger[table.multiball_triggers.NoTriggers++] = 6;
  deliver_msg(6, 6);
  EXPECT_EQ(play.ball_in_launcher, 1);
  EXPECT_STREQ(play.lcd_text, "Multiball!");
  // The launcher flag still holds 1 from the first message, so the 0 expected below means that a
  // refused multiball clears it.
  rules.balls_in_play = 10;
  deliver_msg(6, 6);
  EXPECT_EQ(play.ball_in_launcher, 0);
  // Back to one ball, so that attract mode alone causes the refusal.
  rules.balls_in_play = 1;
  game_hooks_set_attract(1);
  deliver_msg(6, 6);
  EXPECT_EQ(play.ball_in_launcher, 0);
}

TEST_F(TriggerTest, ReceiversHearTheMessageInTheirOrder) {
  // The LCD keeps the last text: multiball speaks after extra ball, and the
  // delay, last of all, passes (9, 9) on to extra ball again.
  table.extraball_triggers.trigger[table.extraball_triggers.NoTriggers++] = 4;
  table.extraball_triggers.trigger[table.extraball_triggers.NoTriggers++] = 9;
  table.multiball_triggers.trigger[table.multiball_triggers.NoTriggers++] = 4;
  setup.table_balls = 5;
  rules.balls_left = 1;
  deliver_msg(4, 4);
  EXPECT_STREQ(play.lcd_text, "Multiball!");
  EXPECT_EQ(rules.balls_left, 2);
  add_delay(2, 9, {4});
  deliver_msg(4, 4);
  EXPECT_STREQ(play.lcd_text, "Multiball!");
  // The 4 raises the balls left from 3 to 4, and the 9 from the completed delay makes it 5, just
  // within the setting.
  deliver_msg(4, 4);
  EXPECT_STREQ(play.lcd_text, "Extraball!");
  EXPECT_EQ(rules.balls_left, 5);
}

TEST_F(TriggerTest, LightStateOrders) {
  light_rec& cycle = add_light({}, STATE_CYCLE, 3);
  light_rec& ping = add_light({}, STATE_PINGPONG_LIGHT, 4);
  light_rec& none = add_light({}, 0, 4);
  std::vector<int> cycles, pings;
  for (int i = 0; i < 7; ++i) {
    light_advance_state(0);
    light_advance_state(1);
    light_advance_state(2);
    cycles.push_back(cycle.state);
    pings.push_back(ping.state);
  }
  EXPECT_EQ(cycles, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
  EXPECT_EQ(pings, (std::vector<int>{1, 2, 3, 2, 1, 0, 1}));
  EXPECT_EQ(none.state, 0);
}

TEST_F(TriggerTest, LightOutsideTheTileTableChangesNoTile) {
  light_rec& l = add_light({3});
  // The picture is looked up before the state advances, so the tile asked for is 199 + 5 = 204.
  // State 5 also lies beyond the light's four states, and the advance brings it back to 0.
  l.TileOn = 199;
  l.state = 5;
  level.tiles[1].up_bitmap = 77;
  deliver_msg(3, 3);
  EXPECT_EQ(level.tiles[1].up_bitmap, 77);
  EXPECT_EQ(l.state, 0);
  l.display_tile = -1;
  l.TileOn = 10;
  deliver_msg(3, 3);
  EXPECT_EQ(level.tiles[1].up_bitmap, 77);
}

TEST_F(TriggerTest, CycleTargetIsSpentAfterItsActivations) {
  target_rec& t = table.targets[table.target_count++];
  t.state_type = STATE_CYCLE;
  t.NoStates = 3;
  // One activation pays for one return from state 2 to 0. The next time round the target goes on
  // to entry 3.
  t.Cycle = 1;
  std::vector<int> states;
  for (int i = 0; i < 5; ++i) {
    target_advance_state(0);
    states.push_back(t.state);
  }
  EXPECT_EQ(states, (std::vector<int>{1, 2, 0, 1, 2}));
  target_advance_state(0);
  EXPECT_EQ(t.state, 3);  // spent: the empty entry after the last state
  target_advance_state(0);
  EXPECT_EQ(t.state, 3);
  // The per-state arrays need an entry at index NoStates, and it must stay empty, since a spent
  // target rests on it.
  EXPECT_EQ(t.Points[t.state], 0);
  EXPECT_EQ(t.sound[t.state], nullptr);
  EXPECT_EQ(t.LCD[t.state][0], '\0');
}

TEST_F(TriggerTest, PingPongTargetTurnsWhileActivationsLast) {
  target_rec& t = table.targets[table.target_count++];
  t.state_type = STATE_PINGPONG_TARGET;
  t.NoStates = 3;
  t.Cycle = 2;
  t.direction = 1;
  std::vector<int> states;
  for (int i = 0; i < 6; ++i) {
    target_advance_state(0);
    states.push_back(t.state);
  }
  // Up to 2 (turn, one activation), down to 0 (turn, the second), then up
  // and on to the spent entry, never past it.
  EXPECT_EQ(states, (std::vector<int>{1, 2, 1, 0, 1, 2}));
  target_advance_state(0);
  target_advance_state(0);
  EXPECT_EQ(t.state, 3);
}

TEST_F(TriggerTest, SendersPairTheirMessages) {
  target_rec& sender = table.targets[table.target_count++];
  sender.role = TARGET_SEND;
  sender.Msg = 0;
  sender.state_msg[0] = 8;
  target_rec& receiver = table.targets[table.target_count++];
  receiver.role = TARGET_RECEIVE;
  receiver.state_type = STATE_CYCLE;
  receiver.NoStates = 2;
  receiver.Cycle = 3;
  receiver.state_msg[0] = 8;
  // It lists 8 but stays at 0 for the first send, because a pair whose first number is 0 moves no
  // light.
  light_rec& l = add_light({8});
  target_send_msg(0);  // (0, 8): the receiving target only
  EXPECT_EQ(receiver.state, 1);
  EXPECT_EQ(l.state, 0);
  table.teleporters[table.teleporter_count++].Msg = 8;
  teleporter_send_msg(0);
  EXPECT_EQ(l.state, 1);
}

}  // namespace
