// What the Windows test build takes from parts it does not build yet: the pointer pictures,
// which art/ draws into the Linux build, and the millisecond clock, which comes with the
// Windows host in platform/windows/. Each gives what its declaration promises: a distinct
// non-empty file for each pointer picture (empty for any other number), and Windows' own
// tick count.
#include <windows.h>

#include <array>
#include <cstdint>

#include "data/embedded.h"
#include "data/pointer_pictures.h"
#include "platform/clock.h"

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

std::uint32_t tickCount() { return GetTickCount(); }

}  // namespace platform
}  // namespace tibbo
