#pragma once
// Whole screen pixels to one of the template's, from a monitor's dots per inch (96 is 1, 192
// is 2), as GDK_SCALE gives it on Linux: the Windows program scales its window by it, and the
// Windows skin engine its pictures, so the two always agree; and the scale that lets a
// window fit the screen, which the Linux program reads.

namespace tibbo {

inline int scaleForDpi(unsigned dpi) { return dpi < 144 ? 1 : static_cast<int>((dpi + 48) / 96); }

// The largest whole scale, at most `wanted` and never below 1, at which a window of width by
// height template pixels fits an area of the screen given in screen pixels: on a small
// screen at a large scale the window would reach past its bottom, under the taskbar.
inline int wholeScaleThatFits(int wanted, int areaWidth, int areaHeight, int width, int height) {
  int scale = wanted;
  while (scale > 1 && (width * scale > areaWidth || height * scale > areaHeight)) --scale;
  return scale < 1 ? 1 : scale;
}

}  // namespace tibbo
