#pragma once
// Where the pet window goes when it takes another monitor's scale while it is carried there.
// Plain numbers, no system calls, so that the rule is tested on its own.
#include <algorithm>

namespace tibbo::platform {

struct ScreenBox {
  int left, top, right, bottom;
};

// The window's place at its new size (width by height screen pixels), from `old`, its place
// at the old size: the pointer keeps its place in the window in proportion, so it still
// holds the same part of the pet; and then the window is moved as little as it takes for
// more than half of it to lie on `monitor`, whose scale it took. Were it, grown or shrunk
// around the pointer, mostly on the other monitor again, the system would hand it the
// other's scale back, and this one again at the next move: the window would flip between
// the two sizes. The move keeps a pointer that is on `monitor` on the window; one still on
// the other monitor may be left beside it, where the window cannot both hold it and not
// flip.
inline ScreenBox placeAtNewScale(const ScreenBox& old, int pointerX, int pointerY, int width,
                                 int height, const ScreenBox& monitor) {
  const auto along = [](int pointer, int oldStart, int oldEnd, int size, int low, int high) {
    const long long oldSize = std::max(1, oldEnd - oldStart);
    long long start = pointer - (static_cast<long long>(pointer) - oldStart) * size / oldSize;
    // Less than half the size before `low`, and less than half past `high`.
    const long long first = static_cast<long long>(low) - (size + 1) / 2 + 1;
    const long long last = static_cast<long long>(high) - size / 2 - 1;
    if (first <= last) start = std::clamp(start, first, last);
    return static_cast<int>(start);
  };
  const int left = along(pointerX, old.left, old.right, width, monitor.left, monitor.right);
  const int top = along(pointerY, old.top, old.bottom, height, monitor.top, monitor.bottom);
  return {left, top, left + width, top + height};
}

}  // namespace tibbo::platform
