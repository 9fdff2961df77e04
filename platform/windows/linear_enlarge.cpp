#include "platform/windows/linear_enlarge.h"

#include <cstddef>
#include <vector>

namespace tibbo::platform {
namespace {

// Where a target pixel's centre falls on the source, as the source pixel before it and the
// weight (of 256) of the one after it; clamped at the edges.
struct Sample {
  int first;
  int weight;
};

std::vector<Sample> samples(int sourceSize, int targetSize) {
  std::vector<Sample> along(static_cast<std::size_t>(targetSize));
  for (int i = 0; i < targetSize; ++i) {
    const long long place =
        (static_cast<long long>(2 * i + 1) * sourceSize * 256) / (2LL * targetSize) -
        128;  // in 256ths of a source pixel, from the first one's centre
    Sample sample{0, 0};
    if (place > 0) {
      sample.first = static_cast<int>(place >> 8);
      sample.weight = static_cast<int>(place & 255);
    }
    if (sample.first >= sourceSize - 1) sample = {sourceSize - 1, 0};
    along[static_cast<std::size_t>(i)] = sample;
  }
  return along;
}

}  // namespace

void enlargeLinearly(const PixelPlane& source, const PixelPlane& target) {
  if (source.width <= 0 || source.height <= 0 || target.width <= 0 || target.height <= 0) return;
  const std::vector<Sample> columns = samples(source.width, target.width);
  const std::vector<Sample> rows = samples(source.height, target.height);
  for (int y = 0; y < target.height; ++y) {
    const Sample row = rows[static_cast<std::size_t>(y)];
    const std::uint8_t* upper =
        source.pixels + static_cast<std::ptrdiff_t>(row.first) * source.stride;
    const std::uint8_t* lower =
        row.weight != 0 ? upper + source.stride : upper;  // the last row has none below
    std::uint8_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
    for (int x = 0; x < target.width; ++x) {
      const Sample column = columns[static_cast<std::size_t>(x)];
      const int left = column.first * 4, right = column.weight != 0 ? left + 4 : left;
      for (int channel = 0; channel < 4; ++channel) {
        const int top =
            upper[left + channel] * (256 - column.weight) + upper[right + channel] * column.weight;
        const int bottom =
            lower[left + channel] * (256 - column.weight) + lower[right + channel] * column.weight;
        out[x * 4 + channel] = static_cast<std::uint8_t>(
            (top * (256 - row.weight) + bottom * row.weight + 32768) >> 16);
      }
    }
  }
}

}  // namespace tibbo::platform
