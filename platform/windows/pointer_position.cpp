#include "platform/pointer_position.h"

#include <windows.h>

#include "platform/windows/screen_scale.h"

namespace tibbo::platform {

// Asking Windows costs no round trip to a server: the position is read where it is.
PointerPosition mousePosition() {
  POINT at{};
  if (!GetCursorPos(&at)) return pointerNotYetSeen;
  const int dpi = windowDpi();
  return {templatePixels(at.x, dpi), templatePixels(at.y, dpi)};
}

void notePointerPosition(int, int) {}

}  // namespace tibbo::platform
