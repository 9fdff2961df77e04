#pragma once
// Whole screen pixels to one of the template's, from a monitor's dots per inch (96 is 1, 192
// is 2), as GDK_SCALE gives it on Linux: the Windows program scales its window by it, and the
// Windows skin engine its pictures, so the two always agree.

namespace tibbo {

inline int scaleForDpi(unsigned dpi) { return dpi < 144 ? 1 : static_cast<int>((dpi + 48) / 96); }

}  // namespace tibbo
