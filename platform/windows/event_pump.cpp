#include "platform/event_pump.h"

#include <windows.h>

#include "platform/windows/message_filter.h"

namespace tibbo::platform {
namespace {

// A message that keeps coming (a timer of 0 ms, a repaint that invalidates itself) must not
// hold processEvents() for ever.
constexpr int maxDispatchRounds = 10000;

bool deliveringEvents = true;
MessageFilter filter = nullptr;

void dispatch(MSG& message) {
  if (filter != nullptr && filter(message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

void setMessageFilter(MessageFilter newFilter) { filter = newFilter; }

bool eventDeliveryEnabled() { return deliveringEvents; }
void setEventDelivery(bool on) { deliveringEvents = on; }

void processEvents() {
  MSG message;
  for (int round = 0; round < maxDispatchRounds && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
       ++round) {
    if (message.message == WM_QUIT) {
      // Left for the message loop, which ends on it.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    dispatch(message);
  }
}

void runMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) dispatch(message);
}

}  // namespace tibbo::platform
