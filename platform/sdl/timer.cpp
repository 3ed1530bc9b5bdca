// Periodic timers, each on a thread of its own.

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/plat.h"

namespace plat {

namespace {

using clock = std::chrono::steady_clock;

struct timer {
  std::mutex lock;
  std::condition_variable wake;
  bool stopping = false;
  std::thread thread;
};

// Guards the record; a lock stays outside it.
std::mutex registry_lock;

struct timer_state {
  std::map<uint32_t, std::unique_ptr<timer>> timers;
  uint32_t next_id = 1;
};
timer_state running;

void run(timer* t, uint32_t id, uint32_t delay, bool periodic, timer_callback callback, uintptr_t user) {
  auto period = std::chrono::milliseconds(delay);
  auto due = clock::now() + period;
  for (;;) {
    {
      std::unique_lock<std::mutex> hold(t->lock);
      if (t->wake.wait_until(hold, due, [t] { return t->stopping; })) return;
    }
    callback(id, 0, user, 0, 0);
    if (!periodic) return;
    due += period;
    // After a long stall start afresh rather than firing a burst.
    if (clock::now() - due > 10 * period) due = clock::now() + period;
  }
}

}  // namespace

uint32_t timer_min_period() { return 1; }
void timer_begin_period(uint32_t) {}
void timer_end_period(uint32_t) {}

uint32_t timer_start(uint32_t delay, uint32_t, timer_callback callback, uintptr_t user, uint32_t flags) {
  if (!callback || delay == 0) return 0;
  std::lock_guard<std::mutex> hold(registry_lock);
  uint32_t id = running.next_id++;
  auto t = std::make_unique<timer>();
  timer* raw = t.get();
  raw->thread = std::thread(run, raw, id, delay, (flags & TIME_PERIODIC) != 0, callback, user);
  running.timers[id] = std::move(t);
  return id;
}

bool timer_stop(uint32_t timer_id) {
  std::unique_ptr<timer> t;
  {
    std::lock_guard<std::mutex> hold(registry_lock);
    auto it = running.timers.find(timer_id);
    if (it == running.timers.end()) return false;
    t = std::move(it->second);
    running.timers.erase(it);
  }
  {
    std::lock_guard<std::mutex> hold(t->lock);
    t->stopping = true;
  }
  t->wake.notify_all();
  t->thread.join();  // waits for a callback that is running now
  return true;
}

}  // namespace plat
