/*
 * Pins plat::rand to a known sequence for seed 1, and checks that reseeding replays the same
 * sixteen values, each between 0 and RAND_MAX_VALUE.
 */
#include <gtest/gtest.h>

#include "platform/plat.h"

namespace {

TEST(Rand, FollowsTheClassicRuntimeGenerator) {
  // The first values for seed 1 of the classic generator.
  plat::srand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int e : expected) EXPECT_EQ(plat::rand(), e);
}

TEST(Rand, ReplaysFromTheSameSeed) {
  plat::srand(0xDEADBEEF);
  int a[16];
  for (int& v : a) v = plat::rand();
  // Seeding again must discard the state the first sixteen calls left.
  plat::srand(0xDEADBEEF);
  for (int v : a) {
    int r = plat::rand();
    EXPECT_EQ(r, v);
    EXPECT_GE(r, 0);
    EXPECT_LE(r, plat::RAND_MAX_VALUE);
  }
}

}  // namespace
