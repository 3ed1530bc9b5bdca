#include <cstdlib>

#include "headless.h"
#include "plat.h"

namespace plat {

namespace {
uint32_t virtual_ticks = 0x00100000;
std::vector<std::string> debug_log;
headless::exit_hook on_exit = nullptr;
}  // namespace

uint32_t tick_ms() { return virtual_ticks; }
void sleep_ms(uint32_t ms) { virtual_ticks += ms; }
void debug_output(const char* text) { debug_log.emplace_back(text ? text : ""); }

void exit_process(int code) {
  if (on_exit) on_exit(code);
  std::_Exit(code);
}

namespace headless {
void set_ticks(uint32_t ms) { virtual_ticks = ms; }
void advance(uint32_t ms) { virtual_ticks += ms; }
std::vector<std::string>& debug_lines() { return debug_log; }
void set_exit_hook(exit_hook hook) { on_exit = hook; }
}  // namespace headless

}  // namespace plat
