// Control of the headless backend, for tests: the virtual clock, the log of
// message boxes with their scripted answers, and the process-ending hook.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace plat::headless {

// Virtual clock: tick_ms() returns it; sleep_ms() and advance() move it.
void set_ticks(uint32_t ms);
void advance(uint32_t ms);

struct box_record {
  std::string text;
  std::string caption;
  uint32_t flags;
};
// Every message box shown, in order. Answers are taken from the front of the
// scripted queue; an empty queue answers IDOK.
std::vector<box_record>& boxes();
void script_box_answer(int answer);
void reset_boxes();

// Debug output lines, in order.
std::vector<std::string>& debug_lines();

// exit_process() calls this hook when set; the hook must not return (a test
// typically throws from it or uses a death test instead).
using exit_hook = void (*)(int code);
void set_exit_hook(exit_hook hook);

}  // namespace plat::headless
