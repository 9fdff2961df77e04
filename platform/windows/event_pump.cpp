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
ModalTurn modalTurn = nullptr;
int depth = 0;  // dispatches in progress

void dispatch(MSG& message) {
  ++depth;
  if (filter == nullptr || !filter(message)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  --depth;
}

bool modalLoopTookTurn() { return modalTurn != nullptr && modalTurn(depth); }

}  // namespace

void setMessageFilter(MessageFilter newFilter) { filter = newFilter; }
void setModalTurn(ModalTurn turn) { modalTurn = turn; }
int dispatchDepth() { return depth; }

bool eventDeliveryEnabled() { return deliveringEvents; }
void setEventDelivery(bool on) { deliveringEvents = on; }

void processEvents() {
  if (modalLoopTookTurn()) return;
  MSG message;
  for (int round = 0; round < maxDispatchRounds && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
       ++round) {
    if (message.message == WM_QUIT) {
      // Left for the message loop, which ends on it.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    dispatch(message);
    // A menu asked for by that message opens here, at the pump's own depth.
    if (modalLoopTookTurn()) return;
  }
}

void runMessageLoop() {
  MSG message;
  for (;;) {
    if (modalLoopTookTurn()) {
      // The loop has had its turn and idles: wait for something new for it.
      MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, 0);
      continue;
    }
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) break;
    dispatch(message);
  }
}

}  // namespace tibbo::platform
