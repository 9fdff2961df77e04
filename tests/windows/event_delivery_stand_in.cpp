// The event pump's switch, for test programs that have no window: the run-time error turns
// delivery off before anything else, and says so on standard error, where a parent reading
// a child's output can see the order.
#include <cstdio>

#include "platform/event_pump.h"

namespace tibbo::platform {
namespace {
bool delivering = true;
}  // namespace

bool eventDeliveryEnabled() { return delivering; }

void setEventDelivery(bool on) {
  delivering = on;
  std::fputs(on ? "[event delivery on]\n" : "[event delivery off]\n", stderr);
  std::fflush(stderr);
}

}  // namespace tibbo::platform
