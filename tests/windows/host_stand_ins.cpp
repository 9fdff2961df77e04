// What the recording host takes from the program that the Windows build does not have yet:
// the pointer pictures, which art/ draws into the Linux build, and the random generator,
// which lives in platform/system_services.cpp beside Linux-only services. Both give back
// what their declarations promise, so the behaviour's tests check the same things: a
// distinct non-empty file for each pointer picture (empty for any other number), and draws
// within their bounds from a generator seeded by the virtual clock.
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <utility>

#include "data/embedded.h"
#include "data/pointer_pictures.h"
#include "platform/system_services.h"

namespace tibbo {

namespace data {

std::span<const std::uint8_t> pointerPictureFile(int number) {
  static const auto files = [] {
    std::array<std::array<std::uint8_t, 4>, pointerPictureCount> made{};
    for (std::size_t i = 0; i < made.size(); ++i)
      made[i] = {'p', 'i', 'c', static_cast<std::uint8_t>(i + 1)};
    return made;
  }();
  if (number < 1 || number > pointerPictureCount) return {};
  return files[static_cast<std::size_t>(number - 1)];
}

}  // namespace data

namespace platform {

namespace {
std::mt19937 generator;
}  // namespace

std::uint32_t seedRandomAt(std::uint32_t tick) {
  std::seed_seq seed{tick};
  generator.seed(seed);
  return tick;
}

int randomNumber(int lo, int hi) {
  lo = std::max(lo, 0);
  hi = std::max(hi, 0);
  if (lo > hi) std::swap(lo, hi);
  return std::uniform_int_distribution<int>(lo, hi)(generator);
}

}  // namespace platform
}  // namespace tibbo
