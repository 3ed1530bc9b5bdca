// The headless process: a virtual clock whose timers fire as tests advance it.

#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/headless/headless.h"
#include "platform/internal/common.h"
#include "platform/internal/headless_parts.h"
#include "platform/plat.h"

namespace plat {

namespace {

struct virtual_timer {
  uint32_t period;
  uint32_t due;
  bool periodic;
  timer_callback callback;
  uintptr_t user;
};

uint32_t virtual_ticks = 0x00100000;
std::vector<std::string> debug_log;
// Any thread may write debug output (the timer thread's reports do).
std::mutex debug_lock;
headless::exit_hook on_exit = nullptr;
uint32_t priority = NORMAL_PRIORITY_CLASS;

std::map<uint32_t, virtual_timer> timers;
uint32_t next_timer_id = 1;
int failing_starts = 0;
int begin_calls = 0;
int end_calls = 0;

// The running timer due first at or before `until`; 0 when none.
uint32_t next_due(uint32_t until) {
  uint32_t best = 0;
  for (auto& [id, t] : timers) {
    if (static_cast<int32_t>(t.due - until) > 0) continue;
    if (best == 0 || static_cast<int32_t>(t.due - timers[best].due) < 0) best = id;
  }
  return best;
}

}  // namespace

uint32_t tick_ms() { return virtual_ticks; }
void sleep_ms(uint32_t ms) { headless::advance(ms); }
void debug_output(const char* text) {
  std::lock_guard<std::mutex> hold(debug_lock);
  debug_log.emplace_back(text ? text : "");
}
void set_priority_class(uint32_t p) { priority = p; }

void exit_process(int code) {
  if (on_exit) on_exit(code);
  std::_Exit(code);
}

uint32_t timer_min_period() { return 1; }
void timer_begin_period(uint32_t) { ++begin_calls; }
void timer_end_period(uint32_t) { ++end_calls; }

uint32_t timer_start(uint32_t delay, uint32_t, timer_callback callback, uintptr_t user, uint32_t flags) {
  if (!callback || delay == 0) return 0;
  if (failing_starts > 0) {
    --failing_starts;
    return 0;
  }
  uint32_t id = next_timer_id++;
  timers[id] = {delay, virtual_ticks + delay, (flags & TIME_PERIODIC) != 0, callback, user};
  return id;
}

bool timer_stop(uint32_t timer_id) { return timers.erase(timer_id) > 0; }

namespace headless {

void set_ticks(uint32_t ms) { virtual_ticks = ms; }

void advance(uint32_t ms) {
  uint32_t until = virtual_ticks + ms;
  while (uint32_t id = next_due(until)) {
    virtual_timer t = timers[id];
    virtual_ticks = t.due;
    if (t.periodic) {
      timers[id].due += t.period;
    } else {
      timers.erase(id);
    }
    t.callback(id, 0, t.user, 0, 0);
  }
  virtual_ticks = until;
}

void fail_timer_starts(int n) { failing_starts = n; }
int timer_count() { return static_cast<int>(timers.size()); }
int timer_begin_period_calls() { return begin_calls; }
int timer_end_period_calls() { return end_calls; }
uint32_t priority_class() { return priority; }
std::vector<std::string>& debug_lines() { return debug_log; }
void set_exit_hook(exit_hook hook) { on_exit = hook; }

void reset_process() {
  debug_log.clear();
  priority = NORMAL_PRIORITY_CLASS;
  timers.clear();
  failing_starts = 0;
  begin_calls = end_calls = 0;
}

}  // namespace headless

}  // namespace plat
