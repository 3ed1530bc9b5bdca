/*
 * Turns one game step at a time into log lines a test can check. A tick moves the virtual clock
 * first, then copies the control slots into the player record, runs the game step and logs what
 * changed since the tick before. The marks taken in the constructor keep earlier sounds, texts and
 * scores out of the log.
 */
#include "tests/game/play_harness.h"

#include "game/game_rules.h"
#include "game/game_tick.h"
#include "platform/headless/headless.h"
#include "tests/support/game_hook_recorder.h"

namespace {

constexpr uint32_t TICK_MS = 10;

}  // namespace

play_harness::play_harness()
    : hooks_seen_(game_hook_log().size()), last_lcd_(lcd_text), last_lcd_until_(lcd_until), last_score_(score) {}

void play_harness::tick() {
  ++ticks;
  plat::headless::advance(TICK_MS);
  for (int k = 0; k < SLOTS; ++k) input_player.control[k] = control[k];
  game_tick();
  record();
}

void play_harness::run(int n) {
  for (int i = 0; i < n; ++i) tick();
}

void play_harness::pull_plunger(int n) {
  control[PLUNGER] = 1;
  run(n);
  control[PLUNGER] = 0;
  // One tick with the slot back at zero lets the game step see the release.
  tick();
}

void play_harness::record() {
  const std::string at = std::to_string(ticks) + " ";
  std::vector<std::string>& hooks = game_hook_log();
  // A record shorter than the mark has been cleared since, so reading starts again at its first
  // line.
  if (hooks_seen_ > hooks.size()) hooks_seen_ = 0;
  for (; hooks_seen_ < hooks.size(); ++hooks_seen_)
    if (hooks[hooks_seen_].rfind("sound_play ", 0) == 0) log.push_back(at + "sound " + hooks[hooks_seen_].substr(11));
  if (last_lcd_ != lcd_text || last_lcd_until_ != lcd_until) {
    last_lcd_ = lcd_text;
    last_lcd_until_ = lcd_until;
    log.push_back(at + "lcd " + last_lcd_);
  }
  if (score != last_score_) {
    last_score_ = score;
    log.push_back(at + "score " + std::to_string(score));
  }
}
