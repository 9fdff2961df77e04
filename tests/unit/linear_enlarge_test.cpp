#include "platform/windows/linear_enlarge.h"

#include <gtest/gtest.h>

#include <vector>

namespace tibbo::platform {
namespace {

std::vector<std::uint8_t> enlarged(std::vector<std::uint8_t> source, int width, int height,
                                   int toWidth, int toHeight) {
  std::vector<std::uint8_t> target(static_cast<std::size_t>(toWidth) * toHeight * 4, 7);
  enlargeLinearly({source.data(), width, height, width * 4},
                  {target.data(), toWidth, toHeight, toWidth * 4});
  return target;
}

TEST(LinearEnlargeTest, BlendsBetweenPixelsAndKeepsTheEdgesAndFlatColours) {
  // Black and white side by side, one and a half times as wide: the middle pixel's centre
  // lies halfway between theirs; the outer ones on them.
  EXPECT_EQ(enlarged({0, 0, 0, 255, 255, 255, 255, 255}, 2, 1, 3, 1),
            (std::vector<std::uint8_t>{0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255}));
  // The same down a column, each channel on its own.
  EXPECT_EQ(enlarged({10, 20, 30, 255, 50, 100, 150, 255}, 1, 2, 1, 3),
            (std::vector<std::uint8_t>{10, 20, 30, 255, 30, 60, 90, 255, 50, 100, 150, 255}));
  // A flat colour stays exactly itself at any size.
  const std::vector<std::uint8_t> flat =
      enlarged(std::vector<std::uint8_t>(3 * 2 * 4, 201), 3, 2, 5, 4);
  for (const std::uint8_t channel : flat) ASSERT_EQ(channel, 201);
  // At the same size it is a copy.
  const std::vector<std::uint8_t> picture{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  EXPECT_EQ(enlarged(picture, 2, 2, 2, 2), picture);
}

}  // namespace
}  // namespace tibbo::platform
