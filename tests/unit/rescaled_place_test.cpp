#include "platform/windows/rescaled_place.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/dpi_scale.h"

namespace tibbo::platform {
namespace {

// Two monitors side by side, a 100 % one and a 200 % one, and the pet window carried from
// one to the other and back, held at several places. The system gives a window the scale
// of the monitor that holds most of it, and asks again after every move.
struct Monitor {
  ScreenBox screen;
  int dpi;
};
const Monitor monitors[] = {{{0, 0, 1920, 1080}, 96}, {{1920, 0, 4480, 1440}, 192}};
constexpr int windowWidth = 317, windowHeight = 547;

long long overlap(const ScreenBox& a, const ScreenBox& b) {
  const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

const Monitor& holdingMost(const ScreenBox& window) {
  return overlap(window, monitors[0].screen) >= overlap(window, monitors[1].screen) ? monitors[0]
                                                                                    : monitors[1];
}

TEST(RescaledPlaceTest, ACarriedWindowTakesEachMonitorsScaleOnceAndKeepsThePointer) {
  // Where the pointer holds the window: near its left edge, its middle, its right edge.
  for (const int heldAt : {4, 158, 312}) {
    SCOPED_TRACE(testing::Message() << "held " << heldAt << " px from the left");
    int dpi = baseDpi;
    ScreenBox window{1200, 200, 1200 + windowWidth, 200 + windowHeight};
    int pointerX = window.left + heldAt;
    const int pointerY = window.top + 300;
    // The carrying: the window follows the pointer from where it last stood.
    int fromX = pointerX, placeX = window.left;
    std::vector<int> scalesTaken;
    bool heldOff = false;
    const auto moveTo = [&](int x) {
      pointerX = x;
      const int left = placeX + pointerX - fromX;
      window = {left, window.top, left + (window.right - window.left), window.bottom};
      const Monitor& monitor = holdingMost(window);
      if (monitor.dpi == dpi) return;
      dpi = monitor.dpi;
      scalesTaken.push_back(dpi);
      window = placeAtNewScale(window, pointerX, pointerY, scaledPixels(windowWidth, dpi),
                               scaledPixels(windowHeight, dpi), monitor.screen);
      fromX = pointerX;
      placeX = window.left;
      // Placed where the system finds it on the monitor whose scale it took.
      ASSERT_EQ(holdingMost(window).dpi, dpi) << pointerX;
      // The pointer still on the window wherever it is on that monitor; held near the
      // window's far edge it may still be on the other, where no place both holds it and
      // keeps the window mostly on this one.
      if (pointerX < monitor.screen.left || pointerX >= monitor.screen.right) {
        heldOff = true;
        return;
      }
      ASSERT_GE(pointerX, window.left);
      ASSERT_LT(pointerX, window.right);
      ASSERT_GE(pointerY, window.top);
      ASSERT_LT(pointerY, window.bottom);
    };
    for (int x = pointerX; x < 3000; x += 7) moveTo(x);
    for (int x = pointerX; x > 600; x -= 7) moveTo(x);
    EXPECT_EQ(scalesTaken, (std::vector<int>{192, 96}));
    if (heldAt == windowWidth / 2) {
      EXPECT_FALSE(heldOff) << "held by the middle, never off";
    }
  }
}

}  // namespace
}  // namespace tibbo::platform
