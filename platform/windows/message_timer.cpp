#include "platform/windows/message_timer.h"

#include <utility>

#include "platform/event_pump.h"

namespace tibbo::platform {

MessageTimer::MessageTimer(HWND window, UINT_PTR id, int periodMs, std::function<void()> onTick,
                           bool parked)
    : window_(window), id_(id), period_(periodMs), parked_(parked), onTick_(std::move(onTick)) {
  restart();
}

MessageTimer::~MessageTimer() {
  if (running_) KillTimer(window_, id_);
}

void MessageTimer::setPeriod(int ms) {
  if (ms == period_) return;
  period_ = ms;
  restart();
}

void MessageTimer::setParked(bool parked) {
  if (parked == parked_) return;
  parked_ = parked;
  restart();
  if (ticks() && eventDeliveryEnabled()) onTick_();
}

void MessageTimer::restart() {
  if (running_) KillTimer(window_, id_);
  running_ = false;
  // A timer nobody listens to would only wake the process for nothing.
  if (ticks()) running_ = SetTimer(window_, id_, static_cast<UINT>(period_), nullptr) != 0;
}

void MessageTimer::tick() {
  if (running_ && eventDeliveryEnabled()) onTick_();
}

}  // namespace tibbo::platform
