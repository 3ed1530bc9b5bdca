#include "play_harness.h"

#include "ball.h"
#include "flipper.h"
#include "game_hooks.h"
#include "game_rules.h"
#include "headless.h"
#include "plat.h"
#include "table.h"
#include "triggers.h"

namespace {

constexpr uint32_t TICK_MS = 10;
constexpr float PLUNGER_MAX = 7.0f;
constexpr float PLUNGER_STEP = 0.1f;
constexpr float PLUNGER_MIN_LAUNCH = 1.8f;

}  // namespace

play_harness::play_harness()
    : hooks_seen_(game_hook_log().size()), last_lcd_(lcd_text), last_lcd_until_(lcd_until), last_score_(score) {}

void play_harness::tick() {
  ++ticks;
  plat::headless::advance(TICK_MS);
  uint32_t now = plat::tick_ms();
  for (int i = 0; i < right_flipper_count; ++i) flipper_animate(&right_flippers[i]);
  for (int i = 0; i < left_flipper_count; ++i) flipper_animate(&left_flippers[i]);
  if (tick_passed(now, plunger_lock_end)) plunger_locked = 0;
  if (ball_lost_waiting && tick_passed(now, ball_lost_end)) {
    ball_lost_waiting = 0;
    launcher_load_ball();
  }
  if (!ball_lost_waiting) balls_update();
  if (tick_passed(now, tilt_end) || ball_lost_waiting) tilted = 0;
  if (!ball_lost_waiting && !tilted) controls();
  record();
}

void play_harness::controls() {
  if (control[LEFT_FLIPPERS])
    for (int i = 0; i < left_flipper_count; ++i) flipper_press(&left_flippers[i]);
  if (control[RIGHT_FLIPPERS])
    for (int i = 0; i < right_flipper_count; ++i) flipper_press(&right_flippers[i]);
  if (control[LIFT])
    for (ball_slot& slot : balls) slot.body.vz -= 1.0f;
  bool ready = ball_in_launcher && !plunger_locked;
  if (control[PLUNGER]) {
    if (ready && plunger_power < PLUNGER_MAX) plunger_power += PLUNGER_STEP;
  } else if (ready) {
    if (plunger_power > PLUNGER_MIN_LAUNCH) {
      ball_launch(plunger_power);
      ball_in_launcher = 0;
    }
    plunger_power = 0.0f;
  }
}

void play_harness::run(int n) {
  for (int i = 0; i < n; ++i) tick();
}

void play_harness::pull_plunger(int n) {
  control[PLUNGER] = 1;
  run(n);
  control[PLUNGER] = 0;
  tick();
}

void play_harness::record() {
  const std::string at = std::to_string(ticks) + " ";
  std::vector<std::string>& hooks = game_hook_log();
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
