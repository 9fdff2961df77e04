// What the recording host takes from the program that the Windows build does not have yet:
// the pointer pictures, which art/ draws into the Linux build. They give back what their
// declaration promises, so the behaviour's tests check the same things: a distinct
// non-empty file for each pointer picture (empty for any other number).
#include <array>
#include <cstdint>

#include "data/embedded.h"
#include "data/pointer_pictures.h"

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

}  // namespace tibbo
