#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/plat.h"

namespace plat {

uint32_t tick_ms() {
  using namespace std::chrono;
  // Like the original tick count, the value is far from 0 and wraps.
  auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<uint32_t>(ms);
}

void sleep_ms(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void debug_output(const char* text) {
  if (std::getenv("PINBALL_DEBUG")) std::fputs(text ? text : "", stderr);
}

void exit_process(int code) { std::_Exit(code); }

void set_priority_class(uint32_t) {}

}  // namespace plat
