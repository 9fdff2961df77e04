/*
 * Milliseconds since the system started from GetTickCount, wrapping about every 49.7 days.
 */
#include "platform/clock.h"

#include <windows.h>

namespace tibbo::platform {

std::uint32_t tickCount() { return GetTickCount(); }

}  // namespace tibbo::platform
