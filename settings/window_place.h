#pragma once
// Where the pet window opens: where the user last put it, if it still lies whole on a
// monitor connected now, or else centred on the primary monitor's work area. Plain numbers,
// no system calls: the host hands in its monitors.
#include <optional>
#include <span>

namespace tibbo::settings {

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

struct ScreenPoint {
  int x = 0, y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

struct Monitor {
  ScreenRect screen;
  ScreenRect workArea;  // the screen less the panels, docks and taskbar that reserve room
  bool primary = false;
};

// Where the window was left: its top-left corner, and the monitor it was on then.
struct SavedPlace {
  ScreenPoint corner;
  ScreenRect monitor;
  bool operator==(const SavedPlace&) const = default;
};

// The top-left corner that centres a window of width by height in `area`, computed as the
// host windows have always centred it.
ScreenPoint centredIn(const ScreenRect& area, int width, int height);

// Where a window of width by height opens: at the saved corner only if the whole window
// then lies on one of `monitors`, otherwise centred in the primary monitor's work area (the
// first monitor's, if none says it is primary). No monitors at all: the origin.
ScreenPoint placeToOpen(const std::optional<SavedPlace>& saved, int width, int height,
                        std::span<const Monitor> monitors);

}  // namespace tibbo::settings
