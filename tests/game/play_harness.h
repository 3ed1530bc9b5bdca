// Runs a loaded table tick by tick for tests: a scripted clock of 10 ms per
// tick, scripted control slots handed to the game step through the player
// record, and a log of the sounds played, the LCD texts shown and the score,
// each with the tick it happened on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class play_harness {
 public:
  enum slot { LIFT = 0, LEFT_FLIPPERS = 2, RIGHT_FLIPPERS = 3, PLUNGER = 6, SLOTS = 8 };

  play_harness();
  void tick();
  void run(int ticks);
  // Runs until the predicate holds or `limit` ticks have passed; the ticks run.
  template <typename P>
  int run_until(P done, int limit) {
    int n = 0;
    while (n < limit && !done()) {
      tick();
      ++n;
    }
    return n;
  }
  // Holds the plunger for `ticks` ticks and lets go.
  void pull_plunger(int ticks);

  uint8_t control[SLOTS] = {};
  uint32_t ticks = 0;
  // "<tick> sound <path>", "<tick> lcd <text>", "<tick> score <n>".
  std::vector<std::string> log;

 private:
  void record();
  size_t hooks_seen_ = 0;
  std::string last_lcd_;
  uint32_t last_lcd_until_ = 0;
  int32_t last_score_ = 0;
};
