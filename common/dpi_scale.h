#pragma once
// Screen pixels to one of the template's. On Windows a scale is told as the dots per inch it
// stands for (96 is 1, 120 is 1.25, 144 is 1.5, 192 is 2): the monitor's own setting, lowered
// where the whole window would not fit the monitor's work area. The Windows program scales
// its window by it and the Windows skin engine its pictures, so the two always agree. The
// Linux program takes whole scales only (GDK's), lowered by the same rule.

namespace tibbo {

inline constexpr int baseDpi = 96;  // one screen pixel to a template pixel

// Division rounded down, for places left of or above the screen's origin too.
constexpr long long dividedDown(long long dividend, long long divisor) {
  const long long whole = dividend / divisor;
  return dividend % divisor < 0 ? whole - 1 : whole;
}

// Template pixels at a scale, rounded to the nearest screen pixel (halves up). A box's
// edges are each scaled, so boxes that touch in the template touch on the screen.
constexpr int scaledPixels(int templatePixels, int dpi) {
  return static_cast<int>(
      dividedDown(static_cast<long long>(templatePixels) * dpi + baseDpi / 2, baseDpi));
}

// The template pixel whose screen pixels (from scaledPixels(n) up to scaledPixels(n + 1))
// hold a screen pixel: the inverse of the rounding above, so that a click lands on the
// template pixel that was drawn under it.
constexpr int templatePixels(int screenPixels, int dpi) {
  return static_cast<int>(
      dividedDown(static_cast<long long>(screenPixels) * baseDpi + baseDpi / 2 - 1, dpi));
}

// The largest scale, at most `wantedDpi` and never below 1 (96), at which a window of
// width by height template pixels fits an area given in screen pixels: at 150 % on a
// 1366 by 768 laptop the window would reach under the taskbar, and its button with it.
// scaledPixels(n, dpi) <= area holds exactly while n * dpi <= 96 * area + 47.
constexpr int dpiThatFits(int wantedDpi, int areaWidth, int areaHeight, int width, int height) {
  int dpi = wantedDpi;
  if (width > 0) {
    const long long most = (static_cast<long long>(baseDpi) * areaWidth + baseDpi / 2 - 1) / width;
    if (most < dpi) dpi = static_cast<int>(most);
  }
  if (height > 0) {
    const long long most =
        (static_cast<long long>(baseDpi) * areaHeight + baseDpi / 2 - 1) / height;
    if (most < dpi) dpi = static_cast<int>(most);
  }
  return dpi < baseDpi ? baseDpi : dpi;
}

// The window property (a number) in which the Windows program leaves the scale its window
// took, for the skin engine, which draws the window's pictures at the same scale. A window
// without it is drawn at its monitor's setting.
inline constexpr const wchar_t* windowDpiProperty = L"TibboWindowDpi";

// The largest whole scale, at most `wanted` and never below 1, at which the window fits: the
// rule above, for GDK's whole scales (at a whole scale every edge is scaled exactly).
constexpr int wholeScaleThatFits(int wanted, int areaWidth, int areaHeight, int width, int height) {
  return dpiThatFits(wanted * baseDpi, areaWidth, areaHeight, width, height) / baseDpi;
}

}  // namespace tibbo
