/*
 * Drives a MessageTimer from the window's WM_TIMER messages: schedule sets or kills the system
 * timer for this id, and tick passes a message on only while that timer is set.
 */
#include "platform/windows/message_timer.h"

#include <utility>

namespace tibbo::platform {

WindowTimer::WindowTimer(HWND window, UINT_PTR id, int periodMs, std::function<void()> onTick,
                         bool parked)
    : MessageTimer(periodMs, std::move(onTick), parked), window_(window), id_(id) {
  restart();
}

WindowTimer::~WindowTimer() {
  if (running_) KillTimer(window_, id_);
}

void WindowTimer::schedule(int periodMs) {
  if (running_) KillTimer(window_, id_);
  // A period of zero or less, or a failed SetTimer, leaves running_ false, so any WM_TIMER still
  // queued is dropped by tick.
  running_ = periodMs > 0 && SetTimer(window_, id_, static_cast<UINT>(periodMs), nullptr) != 0;
}

void WindowTimer::tick() {
  if (running_) deliver();
}

}  // namespace tibbo::platform
