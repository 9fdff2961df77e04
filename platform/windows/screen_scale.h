#pragma once
// The pet window's scale, as the dots per inch it stands for (96 is 1, 144 is 1.5): its
// monitor's setting, lowered where the whole window would not fit the monitor's work area
// (common/dpi_scale.h). The program's places (the window's, the pointer's) are told in
// template pixels.
#include <windows.h>

#include "common/dpi_scale.h"

namespace tibbo::platform {

inline int& windowDpi() {
  static int dpi = baseDpi;
  return dpi;
}

}  // namespace tibbo::platform
