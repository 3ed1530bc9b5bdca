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

// What a reset leaves as it is: the virtual clock, which goes on as time
// does for a real program (only the tests that set it move it back), and the
// exit hook, which a test or fuzz target sets for as long as it runs.
struct lasting_state {
  uint32_t virtual_ticks = 0x00100000;
  headless::exit_hook on_exit = nullptr;
};
lasting_state lasting;

// Any thread may write debug output (the timer thread's reports do). The
// lock guards the log and stays outside the record, which the reset puts
// back while holding it.
std::mutex debug_lock;

struct process_state {
  std::vector<std::string> debug_log;
  uint32_t priority = NORMAL_PRIORITY_CLASS;

  std::map<uint32_t, virtual_timer> timers;
  uint32_t next_timer_id = 1;
  int failing_starts = 0;
  int begin_calls = 0;
  int end_calls = 0;
};
process_state process;

// The running timer due first at or before `until`; 0 when none.
uint32_t next_due(uint32_t until) {
  uint32_t best = 0;
  for (auto& [id, t] : process.timers) {
    if (static_cast<int32_t>(t.due - until) > 0) continue;
    if (best == 0 || static_cast<int32_t>(t.due - process.timers[best].due) < 0) best = id;
  }
  return best;
}

}  // namespace

uint32_t tick_ms() { return lasting.virtual_ticks; }
void sleep_ms(uint32_t ms) { headless::advance(ms); }
void debug_output(const char* text) {
  std::lock_guard<std::mutex> hold(debug_lock);
  process.debug_log.emplace_back(text ? text : "");
}
void set_priority_class(uint32_t p) { process.priority = p; }

void exit_process(int code) {
  if (lasting.on_exit) lasting.on_exit(code);
  std::_Exit(code);
}

uint32_t timer_min_period() { return 1; }
void timer_begin_period(uint32_t) { ++process.begin_calls; }
void timer_end_period(uint32_t) { ++process.end_calls; }

uint32_t timer_start(uint32_t delay, uint32_t, timer_callback callback, uintptr_t user, uint32_t flags) {
  if (!callback || delay == 0) return 0;
  if (process.failing_starts > 0) {
    --process.failing_starts;
    return 0;
  }
  uint32_t id = process.next_timer_id++;
  uint32_t due = lasting.virtual_ticks + delay;
  process.timers[id] = {delay, due, (flags & TIME_PERIODIC) != 0, callback, user};
  return id;
}

bool timer_stop(uint32_t timer_id) { return process.timers.erase(timer_id) > 0; }

namespace headless {

void set_ticks(uint32_t ms) { lasting.virtual_ticks = ms; }

void advance(uint32_t ms) {
  uint32_t until = lasting.virtual_ticks + ms;
  while (uint32_t id = next_due(until)) {
    virtual_timer t = process.timers[id];
    lasting.virtual_ticks = t.due;
    if (t.periodic) {
      process.timers[id].due += t.period;
    } else {
      process.timers.erase(id);
    }
    t.callback(id, 0, t.user, 0, 0);
  }
  lasting.virtual_ticks = until;
}

void fail_timer_starts(int n) { process.failing_starts = n; }
int timer_count() { return static_cast<int>(process.timers.size()); }
int timer_begin_period_calls() { return process.begin_calls; }
int timer_end_period_calls() { return process.end_calls; }
uint32_t priority_class() { return process.priority; }
std::vector<std::string>& debug_lines() { return process.debug_log; }
void set_exit_hook(exit_hook hook) { lasting.on_exit = hook; }

void reset_process() {
  std::lock_guard<std::mutex> hold(debug_lock);
  process = {};
}

}  // namespace headless

}  // namespace plat
