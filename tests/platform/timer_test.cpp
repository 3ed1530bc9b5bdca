/*
 * Moves the headless backend's virtual clock by hand and checks when, how often and in what order
 * timer callbacks run. SetUp resets the backend, empties the shared tick list and notes the
 * starting tick. From then on record appends the current tick on each call and adds one to the
 * counter whose address travels in the user argument.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"
#include "platform/plat.h"

namespace {

using namespace plat;

std::vector<uint32_t> fired;  // tick of each call

void record(uint32_t, uint32_t msg, uintptr_t user, uintptr_t r1, uintptr_t r2) {
  EXPECT_EQ(msg, 0u);
  EXPECT_EQ(r1, 0u);
  EXPECT_EQ(r2, 0u);
  fired.push_back(tick_ms());
  // A user value of 0 means the caller wants no counter.
  if (user) *reinterpret_cast<int*>(user) += 1;
}

class Timer : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    fired.clear();
    t0 = tick_ms();
  }
  uint32_t t0 = 0;
};

TEST_F(Timer, PeriodicCallbacksFireAtEachDueTimeOfTheVirtualClock) {
  int count = 0;
  uint32_t id = timer_start(10, 10, record, reinterpret_cast<uintptr_t>(&count), TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  headless::advance(9);
  EXPECT_EQ(count, 0);
  // 9 + 26 = 35, so ticks 10, 20 and 30 come due inside one call. The callback must see the clock
  // at each due time, not at the end of the jump.
  headless::advance(26);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(fired, (std::vector<uint32_t>{t0 + 10, t0 + 20, t0 + 30}));
  EXPECT_EQ(tick_ms(), t0 + 35);
  sleep_ms(5);  // sleeping moves the clock too
  EXPECT_EQ(count, 4);
}

TEST_F(Timer, AOneShotTimerFiresOnce) {
  int count = 0;
  ASSERT_NE(timer_start(5, 5, record, reinterpret_cast<uintptr_t>(&count), TIME_ONESHOT), 0u);
  headless::advance(100);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(headless::timer_count(), 0);
}

TEST_F(Timer, StopEndsTheCallbacksAndASecondStopFindsNothing) {
  int count = 0;
  uint32_t id = timer_start(10, 10, record, reinterpret_cast<uintptr_t>(&count), TIME_PERIODIC);
  headless::advance(20);
  EXPECT_TRUE(timer_stop(id));
  headless::advance(100);
  EXPECT_EQ(count, 2);
  EXPECT_FALSE(timer_stop(id));
}

TEST_F(Timer, TwoTimersInterleaveInTimeOrder) {
  int a = 0, b = 0;
  timer_start(10, 10, record, reinterpret_cast<uintptr_t>(&a), TIME_PERIODIC);
  timer_start(15, 15, record, reinterpret_cast<uintptr_t>(&b), TIME_PERIODIC);
  headless::advance(30);
  // Both timers are due at tick 30, and the equal entries leave their order there open.
  EXPECT_EQ(fired, (std::vector<uint32_t>{t0 + 10, t0 + 15, t0 + 20, t0 + 30, t0 + 30}));
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 2);
}

TEST_F(Timer, ClockWrapsAround) {
  headless::set_ticks(0xFFFFFFF0u);
  int count = 0;
  timer_start(10, 10, record, reinterpret_cast<uintptr_t>(&count), TIME_PERIODIC);
  headless::advance(40);
  EXPECT_EQ(count, 4);
  // The wrap uses up 16 of the 40 ms, which leaves 24, or 0x18.
  EXPECT_EQ(tick_ms(), 0x18u);
}

TEST_F(Timer, InjectedStartFailuresReturnZero) {
  headless::fail_timer_starts(1);
  EXPECT_EQ(timer_start(10, 10, record, 0, TIME_PERIODIC), 0u);
  EXPECT_NE(timer_start(10, 10, record, 0, TIME_PERIODIC), 0u);
}

TEST_F(Timer, PeriodCallsAreCounted) {
  EXPECT_GE(timer_min_period(), 1u);
  timer_begin_period(1);
  timer_end_period(1);
  EXPECT_EQ(headless::timer_begin_period_calls(), 1);
  EXPECT_EQ(headless::timer_end_period_calls(), 1);
}

}  // namespace
