/*
 * Tests placeToOpen, which picks the point where the window opens: the saved point when the whole
 * window lies within one monitor's screen, otherwise the window centred in the primary monitor's
 * work area. The first test runs a table of cases, and the second checks that the primary is found
 * by its flag, not by its position in the list.
 */
#include "settings/window_place.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tibbo::settings {
namespace {

// With these, centred is ((1920 - 300) / 2, (1040 - 500) / 2) = (810, 270).
constexpr int windowWidth = 300, windowHeight = 500;

// A primary 1920 by 1080 monitor with a taskbar at the bottom, and a second monitor left of
// it, at negative coordinates.
const ScreenRect primaryScreen{0, 0, 1920, 1080};
const ScreenRect leftScreen{-1280, -200, 1280, 1024};
// The primary's work area is 40 pixels shorter than its screen; the left monitor's work area is
// its whole screen.
const std::vector<Monitor> twoMonitors{{primaryScreen, {0, 0, 1920, 1040}, true},
                                       {leftScreen, leftScreen, false}};
const std::vector<Monitor> primaryAlone{twoMonitors.front()};
// Where the window opens when the place is not taken: as the host windows centre it.
const ScreenPoint centred{(1920 - windowWidth) / 2, (1040 - windowHeight) / 2};

// Edges are inclusive: 1620 + 300 = 1920 and 580 + 500 = 1080 fit exactly, while 581 + 500 = 1081
// does not. 570 + 500 = 1070 passes the work area's 1040 but stays within the screen, so the
// screen is what counts. 2147483600 + 300 overflows int.
TEST(PlaceToOpen, TheSavedPlaceOnlyWhereTheWholeWindowLiesOnAMonitorConnectedNow) {
  const struct {
    const char* what;
    std::optional<SavedPlace> saved;
    const std::vector<Monitor>& monitors;
    ScreenPoint opensAt;
  } cases[] = {
      {"nothing saved", std::nullopt, twoMonitors, centred},
      {"fully on the primary", SavedPlace{{100, 200}, primaryScreen}, twoMonitors, {100, 200}},
      {"touching its far corner", SavedPlace{{1620, 580}, primaryScreen}, twoMonitors, {1620, 580}},
      {"under the taskbar, still on the screen",
       SavedPlace{{0, 570}, primaryScreen},
       twoMonitors,
       {0, 570}},
      {"on the second monitor, at negative coordinates",
       SavedPlace{{-1200, -150}, leftScreen},
       twoMonitors,
       {-1200, -150}},
      {"on a monitor that is gone", SavedPlace{{-1200, -150}, leftScreen}, primaryAlone, centred},
      {"half off the right edge", SavedPlace{{1770, 100}, primaryScreen}, twoMonitors, centred},
      {"across the two monitors", SavedPlace{{-150, 100}, primaryScreen}, twoMonitors, centred},
      {"one pixel past the bottom", SavedPlace{{0, 581}, primaryScreen}, twoMonitors, centred},
      {"far away, where int would wrap", SavedPlace{{2147483600, 2147483600}, primaryScreen},
       twoMonitors, centred},
  };
  for (const auto& c : cases) {
    // The case's label names which row failed.
    EXPECT_EQ(placeToOpen(c.saved, windowWidth, windowHeight, c.monitors), c.opensAt) << c.what;
  }
}

TEST(PlaceToOpen, CentresOnThePrimaryMonitorWhereverItIsListed) {
  const std::vector<Monitor> primarySecond{{leftScreen, leftScreen, false},
                                           {primaryScreen, {0, 0, 1920, 1040}, true}};
  EXPECT_EQ(placeToOpen(std::nullopt, windowWidth, windowHeight, primarySecond), centred);
  const std::vector<Monitor> noneSaysPrimary{{leftScreen, leftScreen, false}};
  // With no monitor flagged primary, the window centres on the only one listed.
  EXPECT_EQ(placeToOpen(std::nullopt, windowWidth, windowHeight, noneSaysPrimary),
            centredIn(leftScreen, windowWidth, windowHeight));
  // With no monitors at all, the result is a default ScreenPoint.
  EXPECT_EQ(placeToOpen(std::nullopt, windowWidth, windowHeight, {}), ScreenPoint{});
}

}  // namespace
}  // namespace tibbo::settings
