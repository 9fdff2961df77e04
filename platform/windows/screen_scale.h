#pragma once
// The pet window's scale: whole screen pixels to one of the template's, from its monitor's
// dots per inch (96 is 1, 192 is 2), as GDK_SCALE gives it on Linux. The program's places
// (the window's, the pointer's) are told in template pixels.
#include <windows.h>

#include "common/dpi_scale.h"

namespace tibbo::platform {

inline int& windowScale() {
  static int scale = 1;
  return scale;
}

using tibbo::scaleForDpi;

}  // namespace tibbo::platform
