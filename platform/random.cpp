/*
 * Draws pseudo-random numbers from one shared 32-bit state that wraps on overflow, seeded from the
 * tick count plus a growing counter.
 */
#include "platform/random.h"

#include <algorithm>
#include <utility>

#include "platform/clock.h"

namespace tibbo::platform {
namespace {

// The classic portable generator of the C library's documentation: 15 bits per draw.
std::uint32_t randomState = 1;
std::uint32_t seedCounter = 0;

int nextRandom15() {
  randomState = randomState * 1103515245u + 12345u;
  // Keeps bits 16 to 30 of the state, so each draw is 0..32767.
  return static_cast<int>((randomState / 65536u) % 32768u);
}

}  // namespace

void seedRandom() { seedRandomAt(tickCount()); }

std::uint32_t seedRandomAt(std::uint32_t tick) {
  randomState = tick + seedCounter;
  // Example: tick 1000 with counter 0 seeds 1000, and the counter becomes 232 + 100 = 332; a
  // second seed at tick 1000 is then 1332.
  seedCounter += (randomState % 256u) + 100u;
  return randomState;
}

int randomNumber(int lo, int hi) {
  lo = std::max(lo, 0);
  hi = std::max(hi, 0);
  if (lo > hi) std::swap(lo, hi);
  // Computed in 64 bits so that hi at INT_MAX with lo 0 does not overflow; a span above 32768
  // still yields at most lo + 32767.
  const std::int64_t span = static_cast<std::int64_t>(hi) - lo + 1;
  return static_cast<int>(lo + nextRandom15() % span);
}

}  // namespace tibbo::platform
