#pragma once
// The pet's random numbers: a small generator of its own, seeded from the clock, so that
// the same seed always draws the same numbers.
#include <cstdint>

namespace tibbo::platform {

// Seeds the generator from the tick count plus a process-wide counter, which then grows
// by ((tick + counter) mod 256) + 100, so that seeds taken in the same millisecond differ.
void seedRandom();
// The same, with the tick given; returns the seed it used.
std::uint32_t seedRandomAt(std::uint32_t tick);
// lo + r mod (hi - lo + 1) with r pseudo-random in 0..32767; bounds below 0 count as 0 and
// reversed bounds are swapped.
int randomNumber(int lo, int hi);

}  // namespace tibbo::platform
