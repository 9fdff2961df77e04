/*
 * Drives MessageTimer ticks from a GLib timeout source whose id is kept in source_, with zero
 * meaning none. schedule replaces any current source, and tick tells GLib whether to keep the
 * source that fired.
 */
#include "platform/linux/message_timer.h"

#include <utility>

namespace tibbo::platform {

GlibTimer::GlibTimer(int periodMs, std::function<void()> onTick, bool parked)
    : MessageTimer(periodMs, std::move(onTick), parked) {
  restart();
}

GlibTimer::~GlibTimer() {
  if (source_ != 0) g_source_remove(source_);
}

void GlibTimer::schedule(int periodMs) {
  if (source_ != 0) g_source_remove(source_);
  source_ = 0;
  // A period of zero or less leaves the timer with no source at all.
  if (periodMs > 0) source_ = g_timeout_add(static_cast<guint>(periodMs), tick, this);
}

gboolean GlibTimer::tick(gpointer self) {
  auto* timer = static_cast<GlibTimer*>(self);
  const guint source = timer->source_;
  timer->deliver();
  // The handler may have changed the period, which replaced this source already.
  return source == timer->source_ ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

}  // namespace tibbo::platform
