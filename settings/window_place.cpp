/*
 * Chooses where the window's top-left corner goes from a saved place and the monitors connected
 * now. placeToOpen keeps the saved corner only when holds finds the whole window inside some
 * monitor's screen, compared in long long; otherwise centredIn centres it in the primary monitor's
 * work area.
 */
#include "settings/window_place.h"

#include <algorithm>

namespace tibbo::settings {
namespace {

// In 64 bits: a corner and a size near the ends of int must not wrap into a monitor.
bool holds(const ScreenRect& outer, long long x, long long y, long long width, long long height) {
  return width > 0 && height > 0 && x >= outer.x && y >= outer.y &&
         x + width <= static_cast<long long>(outer.x) + outer.width &&
         y + height <= static_cast<long long>(outer.y) + outer.height;
}

}  // namespace

ScreenPoint centredIn(const ScreenRect& area, int width, int height) {
  // Division truncates toward zero: an area 1920 wide at x 0 and a window 801 wide give x 559; a
  // window wider than the area gets a corner left of area.x.
  return {area.x + (area.width - width) / 2, area.y + (area.height - height) / 2};
}

ScreenPoint placeToOpen(const std::optional<SavedPlace>& saved, int width, int height,
                        std::span<const Monitor> monitors) {
  if (monitors.empty()) return {};
  if (saved.has_value()) {
    const auto onIt = [&](const Monitor& monitor) {
      // Tested against the monitor's whole screen, not its work area, and the saved monitor
      // rectangle plays no part here.
      return holds(monitor.screen, saved->corner.x, saved->corner.y, width, height);
    };
    if (std::any_of(monitors.begin(), monitors.end(), onIt)) return saved->corner;
  }
  const auto primary = std::find_if(monitors.begin(), monitors.end(),
                                    [](const Monitor& monitor) { return monitor.primary; });
  return centredIn((primary != monitors.end() ? *primary : monitors.front()).workArea, width,
                   height);
}

}  // namespace tibbo::settings
