#include "platform/event_pump.h"

#include <gtk/gtk.h>

namespace tibbo::platform {
namespace {

// A source that stays ready for ever must not hold processEvents() for ever.
constexpr int maxDispatchRounds = 10000;

bool deliveringEvents = true;

}  // namespace

bool eventDeliveryEnabled() { return deliveringEvents; }
void setEventDelivery(bool on) { deliveringEvents = on; }

void processEvents() {
  for (int round = 0; round < maxDispatchRounds && g_main_context_iteration(nullptr, FALSE);
       ++round) {
  }
}

void runMessageLoop() { gtk_main(); }

}  // namespace tibbo::platform
