// The periodic timer that drives game time: one event every period on the
// timer's own thread, with the timer resolution raised while it runs.
#include "display/internal/dsp_state.h"
#include "display/internal/file_state.h"

namespace {

// The minimum period the resolution was raised to, given back at the stop.
struct timer_state {
  uint32_t timer_min_period_kept = 0;
};
timer_state timer;

}  // namespace

void timer_reset_state() { timer = {}; }

uint32_t ko_timer_start(ko_timer_callback callback, uint32_t period_ms) {
  timer.timer_min_period_kept = plat::timer_min_period();
  plat::timer_begin_period(timer.timer_min_period_kept);
  uint32_t id = plat::timer_start(period_ms, period_ms, callback, 0, plat::TIME_PERIODIC);
  if (!id) ko_dsp_fatal("Timer Init failed. You should restart Windows and try again");
  return id;
}

void ko_timer_stop(uint32_t* timer_id) {
  if (!timer_id) return;
  if (*timer_id) {
    plat::timer_stop(*timer_id);
    plat::timer_end_period(timer.timer_min_period_kept);
  }
  *timer_id = 0;
}
