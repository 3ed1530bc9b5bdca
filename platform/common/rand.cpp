#include "platform/internal/common.h"

namespace plat {

namespace {
struct generator_state {
  uint32_t rand_state = 1;  // the C runtime's seed before any srand
};
generator_state generator;
}  // namespace

void srand(uint32_t seed) { generator.rand_state = seed; }

int rand() {
  generator.rand_state = generator.rand_state * 214013u + 2531011u;
  return static_cast<int>((generator.rand_state >> 16) & 0x7FFF);
}

namespace detail {
void reset_rand() { generator = {}; }
}  // namespace detail

}  // namespace plat
