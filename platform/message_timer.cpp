/*
 * Keeps the period and park shared by every system's timer, tells the subclass's schedule() to
 * start or stop through restart(), and hands ticks on only while event delivery is on.
 */
#include "platform/message_timer.h"

#include <utility>

#include "platform/event_pump.h"

namespace tibbo::platform {

MessageTimer::MessageTimer(int periodMs, std::function<void()> onTick, bool parked)
    : period_(periodMs), parked_(parked), onTick_(std::move(onTick)) {}

void MessageTimer::setPeriod(int ms) {
  if (ms == period_) return;
  period_ = ms;
  restart();
}

void MessageTimer::setParked(bool parked) {
  if (parked == parked_) return;
  parked_ = parked;
  restart();
  // Parking also reaches this line, but ticks() is then false, so only leaving the park delivers
  // the immediate tick.
  if (ticks() && eventDeliveryEnabled()) onTick_();
}

void MessageTimer::deliver() {
  if (eventDeliveryEnabled()) onTick_();
}

}  // namespace tibbo::platform
