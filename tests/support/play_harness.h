// Runs a loaded table through the real game step, for tests and benchmarks:
// each tick advances the headless clock by 10 ms and calls game_tick with
// the control slots of the player record as the caller set them. With its
// log on it also writes down the sounds played, the LCD texts shown and the
// score, each with the tick it happened on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class play_harness {
 public:
  // Starts with every control slot up.
  explicit play_harness(bool logging = true);

  void tick(int n = 1);
  // Puts a control slot of the player record down or up.
  static void set_slot(int slot, bool down);
  // Holds a slot for `ticks` ticks, then lets go for one tick.
  void hold(int slot, int ticks);
  // Holds the plunger for `ticks` ticks and lets go.
  void pull_plunger(int ticks);
  // Waits for the ball in the launcher (and the end of the plunger lock)
  // and launches it at full power.
  void launch_full();
  // Runs until the predicate holds, at most `limit` ticks; true when it holds.
  template <typename P>
  bool run_until(P done, int limit) {
    for (int n = 0; n < limit && !done(); ++n) tick();
    return done();
  }
  // Runs until no ball is in play any more; the ticks run.
  int run_to_drain(int limit = 5000);

  uint32_t ticks = 0;  // ticks run through this harness
  // "<tick> sound <path>", "<tick> lcd <text>", "<tick> score <n>".
  std::vector<std::string> log;

 private:
  void record();
  bool logging_;
  size_t hooks_seen_ = 0;
  std::string last_lcd_;
  uint32_t last_lcd_until_ = 0;
  int32_t last_score_ = 0;
};
