/*
 * Plays the game in fixed steps: each tick moves the virtual clock, runs the game step and then,
 * with logging on, writes down what changed. Holding, launching and waiting are built on tick, so
 * their steps are counted and logged too. The control slots live in the shared player record, not
 * in the harness.
 */
#include "tests/support/play_harness.h"

#include "game/game_rules.h"
#include "game/game_tick.h"
#include "platform/headless/headless.h"
#include "tests/support/game_hook_recorder.h"

namespace {

constexpr uint32_t TICK_MS = 10;
constexpr uint8_t SLOT_DOWN = 0x80;
constexpr int FULL_POWER_TICKS = 71;  // 0.1 a tick from 0 to past 7.0
constexpr int LAUNCHER_WAIT_LIMIT = 1000;

}  // namespace

// The current log length, LCD text and score are the baseline, so nothing from before the harness
// is logged.
play_harness::play_harness(bool logging)
    : logging_(logging), hooks_seen_(game_hook_log().size()), last_lcd_(play.lcd_text),
      last_lcd_until_(play.lcd_until), last_score_(rules.score) {
  for (int slot = 0; slot < KO_PLAYER_SLOTS; ++slot) set_slot(slot, false);
}

void play_harness::tick(int n) {
  for (int i = 0; i < n; ++i) {
    ++ticks;
    plat::headless::advance(TICK_MS);
    game_tick();
    if (logging_) record();
  }
}

void play_harness::set_slot(int slot, bool down) { step.input_player.control[slot] = down ? SLOT_DOWN : 0; }

void play_harness::hold(int slot, int n) {
  set_slot(slot, true);
  tick(n);
  set_slot(slot, false);
  // The game needs a step with the slot up to see the release, so hold(slot, 5) runs 6 ticks.
  tick();
}

void play_harness::pull_plunger(int n) { hold(SLOT_PLUNGER, n); }

void play_harness::launch_full() {
  run_until([] { return play.ball_in_launcher && !play.plunger_locked; }, LAUNCHER_WAIT_LIMIT);
  hold(SLOT_PLUNGER, FULL_POWER_TICKS);
}

int play_harness::run_to_drain(int limit) {
  const uint32_t start = ticks;
  run_until([] { return rules.balls_in_play <= 0; }, limit);
  // Gives 0 when no ball is in play at the start, and the limit when time runs out.
  return static_cast<int>(ticks - start);
}

void play_harness::record() {
  const std::string at = std::to_string(ticks) + " ";
  std::vector<std::string>& hooks = game_hook_log();
  // A log shorter than the position already read has been cleared, so reading starts again at its
  // front.
  if (hooks_seen_ > hooks.size()) hooks_seen_ = 0;
  for (; hooks_seen_ < hooks.size(); ++hooks_seen_)
    if (hooks[hooks_seen_].rfind("sound_play ", 0) == 0)
      log.push_back(at + "sound " + hooks[hooks_seen_].substr(11));
  // Comparing the end time as well catches the same text being shown again.
  if (last_lcd_ != play.lcd_text || last_lcd_until_ != play.lcd_until) {
    last_lcd_ = play.lcd_text;
    last_lcd_until_ = play.lcd_until;
    log.push_back(at + "lcd " + last_lcd_);
  }
  if (rules.score != last_score_) {
    last_score_ = rules.score;
    log.push_back(at + "score " + std::to_string(rules.score));
  }
}
