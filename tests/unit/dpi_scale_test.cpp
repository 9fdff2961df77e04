#include "common/dpi_scale.h"

#include <gtest/gtest.h>

namespace tibbo {
namespace {

// The window as it is drawn up (the template's size), and as it shows (three columns less).
constexpr int drawnUpWidth = 320, shownWidth = 317, windowHeight = 547;

TEST(DpiScaleTest, TakesTheMonitorsScaleUnlessTheWindowWouldNotFitTheWorkArea) {
  struct Case {
    int areaWidth, areaHeight;  // the work area: the screen, less a 40-pixel taskbar or not
    int monitorDpi;
    int dpi, width, height;  // the scale taken and the window's size on the screen
  };
  const Case cases[] = {
      {1920, 1080, 96, 96, 317, 547},
      {1920, 1080, 120, 120, 396, 684},
      {1920, 1080, 144, 144, 476, 821},
      {1920, 1080, 192, 189, 624, 1077},
      {1920, 1040, 96, 96, 317, 547},
      {1920, 1040, 120, 120, 396, 684},
      {1920, 1040, 144, 144, 476, 821},
      {1920, 1040, 192, 182, 601, 1037},
      {1366, 768, 96, 96, 317, 547},
      {1366, 768, 120, 120, 396, 684},
      {1366, 768, 144, 134, 442, 764},
      {1366, 768, 192, 134, 442, 764},
      {1366, 728, 96, 96, 317, 547},
      {1366, 728, 120, 120, 396, 684},
      {1366, 728, 144, 127, 419, 724},
      {1366, 728, 192, 127, 419, 724},
      // Never below 1, even where the window cannot fit at all; never above the monitor's.
      {800, 500, 144, 96, 317, 547},
      {1920, 1080, 72, 96, 317, 547},
      {3840, 2160, 144, 144, 476, 821},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.areaWidth << "x" << c.areaHeight << " at " << c.monitorDpi << " dpi");
    const int dpi =
        dpiThatFits(c.monitorDpi, c.areaWidth, c.areaHeight, drawnUpWidth, windowHeight);
    EXPECT_EQ(dpi, c.dpi);
    EXPECT_EQ(scaledPixels(shownWidth, dpi), c.width);
    EXPECT_EQ(scaledPixels(windowHeight, dpi), c.height);
    if (dpi > baseDpi) {  // the largest that fits: one step more would not
      EXPECT_LE(scaledPixels(windowHeight, dpi), c.areaHeight);
      if (dpi < c.monitorDpi) {
        EXPECT_TRUE(scaledPixels(windowHeight, dpi + 1) > c.areaHeight ||
                    scaledPixels(drawnUpWidth, dpi + 1) > c.areaWidth);
      }
    }
  }
}

TEST(DpiScaleTest, EveryScreenPixelMapsBackToTheTemplatePixelDrawnOnIt) {
  for (const int dpi : {96, 120, 127, 144, 182, 192, 240}) {
    SCOPED_TRACE(testing::Message() << dpi << " dpi");
    for (int n = -40; n < 700; ++n) {
      const int first = scaledPixels(n, dpi), next = scaledPixels(n + 1, dpi);
      ASSERT_GE(next - first, 1) << n;  // no template pixel vanishes at a scale of 1 or more
      for (int x = first; x < next; ++x) ASSERT_EQ(templatePixels(x, dpi), n) << x;
    }
  }
  // At 1 every pixel is itself.
  for (int n = -3; n < 3; ++n) EXPECT_EQ(scaledPixels(n, baseDpi), n);
}

}  // namespace
}  // namespace tibbo
