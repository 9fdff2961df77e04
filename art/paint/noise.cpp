/*
 * Provides deterministic randomness. A splitmix64 generator supplies sequences, and an integer
 * hash gives values at lattice points. Value noise interpolates those values smoothly, and a
 * two-octave sum is built on top of it.
 */
#include "art/paint/noise.h"

#include <cmath>

namespace tibbo::art {

std::uint64_t Rng::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 53 bits are scaled by 2^-53, giving a double in [0, 1) where every value is exact.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::range(double low, double high) { return low + (high - low) * uniform(); }

std::uint32_t hash2(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

namespace {

float lattice(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  // The top 24 bits are divided by 2^24 - 1, so lattice values span [0, 1] inclusive.
  return static_cast<float>(hash2(x, y, seed) >> 8) * (1.0f / 16777215.0f);
}

// 6t^5 - 15t^4 + 10t^3 is 0 at 0 and 1 at 1, with flat first and second derivatives at both ends,
// so neighbouring cells join smoothly.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

float value_noise(float x, float y, std::uint32_t seed) {
  // floor, not truncation, keeps negative coordinates in the right cell: x = -0.25 lies in cell -1
  // at fraction 0.75.
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const auto ix = static_cast<std::int32_t>(fx);
  const auto iy = static_cast<std::int32_t>(fy);
  const float tx = fade(x - fx);
  const float ty = fade(y - fy);
  const float a = lattice(ix, iy, seed);
  const float b = lattice(ix + 1, iy, seed);
  const float c = lattice(ix, iy + 1, seed);
  const float d = lattice(ix + 1, iy + 1, seed);
  const float top = a + (b - a) * tx;
  const float bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

float fractal_noise(float x, float y, std::uint32_t seed) {
  // Weights 2 and 1 over 3 keep the result in [0, 1]. The second octave is offset and seeded
  // differently, so its lattice does not line up with the first.
  return (value_noise(x, y, seed) * 2.0f +
          value_noise(x * 2.03f + 17.1f, y * 2.03f - 5.3f, seed + 1u)) /
         3.0f;
}

}  // namespace tibbo::art
