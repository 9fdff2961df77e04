#include "platform/windows/linear_enlarge.h"

#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

namespace tibbo::platform {
namespace {

// Where a target pixel's centre falls on the source, as the source pixel before it and the
// weight (of 256) of the one after it; clamped at the edges.
struct Sample {
  int first;
  std::uint32_t weight;
};

std::vector<Sample> samples(int sourceSize, int targetSize) {
  std::vector<Sample> along(static_cast<std::size_t>(targetSize));
  for (int i = 0; i < targetSize; ++i) {
    // In 256ths of a source pixel, from the first one's centre.
    const long long place =
        (static_cast<long long>(2 * i + 1) * sourceSize * 256) / (2LL * targetSize) - 128;
    Sample sample{0, 0};
    if (place > 0) sample = {static_cast<int>(place >> 8), static_cast<std::uint32_t>(place & 255)};
    if (sample.first >= sourceSize - 1) sample = {sourceSize - 1, 0};
    along[static_cast<std::size_t>(i)] = sample;
  }
  return along;
}

// Two pixels of four 8-bit channels mixed, `weight` 256ths of the second: two channels at a
// time, each in 16 bits of its own.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  constexpr std::uint32_t lanes = 0x00FF00FFu, half = 0x00800080u;
  const std::uint32_t keep = 256 - weight;
  const std::uint32_t even = (((a & lanes) * keep + (b & lanes) * weight + half) >> 8) & lanes;
  const std::uint32_t odd =
      ((((a >> 8) & lanes) * keep + ((b >> 8) & lanes) * weight + half) >> 8) & lanes;
  return even | (odd << 8);
}

std::uint32_t pixelAt(const std::uint8_t* row, int x) {
  std::uint32_t pixel;
  std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
  return pixel;
}

}  // namespace

void enlargeLinearly(const PixelPlane& source, const PixelPlane& target) {
  if (source.width <= 0 || source.height <= 0 || target.width <= 0 || target.height <= 0) return;
  const std::vector<Sample> columns = samples(source.width, target.width);
  const std::vector<Sample> rows = samples(source.height, target.height);
  // Each source row is mixed across once, into the target's width; each target row is then
  // two of those mixed down.
  std::vector<std::uint32_t> upper(static_cast<std::size_t>(target.width)), lower(upper.size());
  int upperRow = -1, lowerRow = -1;
  const auto across = [&](int row, std::vector<std::uint32_t>& into) {
    const std::uint8_t* from = source.pixels + static_cast<std::ptrdiff_t>(row) * source.stride;
    for (std::size_t x = 0; x < into.size(); ++x) {
      const Sample column = columns[x];
      const std::uint32_t left = pixelAt(from, column.first);
      into[x] =
          column.weight == 0 ? left : mix(left, pixelAt(from, column.first + 1), column.weight);
    }
  };
  for (int y = 0; y < target.height; ++y) {
    const Sample row = rows[static_cast<std::size_t>(y)];
    if (upperRow != row.first) {
      if (lowerRow == row.first) {
        std::swap(upper, lower);
        std::swap(upperRow, lowerRow);
      } else {
        across(row.first, upper);
        upperRow = row.first;
      }
    }
    if (row.weight != 0 && lowerRow != row.first + 1) {
      across(row.first + 1, lower);
      lowerRow = row.first + 1;
    }
    auto* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
    for (std::size_t x = 0; x < upper.size(); ++x) {
      const std::uint32_t pixel = row.weight == 0 ? upper[x] : mix(upper[x], lower[x], row.weight);
      std::memcpy(out + x * 4, &pixel, sizeof pixel);
    }
  }
}

}  // namespace tibbo::platform
