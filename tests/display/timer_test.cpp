// The periodic timer.
#include "tests/display/dsp_env.h"

namespace {

// Starts a timer on a callback that counts its calls, moves the headless clock by hand and
// compares the count. Stopping goes through the caller's id, which is set to 0, so that a second
// stop has no effect. A start that fails gives id 0, a fatal box and a posted close.
int ticks = 0;
void on_tick(uint32_t, uint32_t, uintptr_t, uintptr_t, uintptr_t) { ++ticks; }

TEST(Timer, StartsPeriodicAndStopsOnce) {
  dsp_env env;
  ticks = 0;
  uint32_t id = ko_timer_start(on_tick, 10);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(plat::headless::timer_begin_period_calls(), 1);
  plat::headless::advance(35);
  // 35 units at a period of 10: ticks at 10, 20 and 30.
  EXPECT_EQ(ticks, 3);
  ko_timer_stop(&id);
  EXPECT_EQ(id, 0u);
  ko_timer_stop(&id);
  EXPECT_EQ(plat::headless::timer_end_period_calls(), 1);
  plat::headless::advance(100);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(plat::headless::timer_count(), 0);
}

TEST(Timer, FailedStartShowsTheFatalBox) {
  dsp_env env;
  ASSERT_EQ(env.init(), 1);
  plat::headless::reset_boxes();
  plat::headless::fail_timer_starts(1);
  uint32_t id = ko_timer_start(on_tick, 10);
  EXPECT_EQ(id, 0u);
  ASSERT_EQ(plat::headless::boxes().size(), 1u);
  EXPECT_EQ(plat::headless::boxes()[0].text, "Timer Init failed. You should restart Windows and try again");
  EXPECT_EQ(plat::headless::boxes()[0].caption, "Pinball");
  EXPECT_EQ(dsp_env::drain(plat::WM_CLOSE), 1);
  ko_timer_stop(&id);
  // Stopping id 0 ends no timer period.
  EXPECT_EQ(plat::headless::timer_end_period_calls(), 0);
}

}  // namespace
