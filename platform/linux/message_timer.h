/*
 * The timer keeps the id of its one GLib source, zero when there is none. tick is the static
 * callback that GLib calls with the timer as its data.
 */
#pragma once
// MessageTimer over a GLib timeout source.
#include <glib.h>

#include <functional>

#include "platform/message_timer.h"

namespace tibbo::platform {

class GlibTimer final : public MessageTimer {
 public:
  GlibTimer(int periodMs, std::function<void()> onTick, bool parked = false);
  ~GlibTimer() override;

 private:
  void schedule(int periodMs) override;
  static gboolean tick(gpointer self);

  guint source_ = 0;
};

}  // namespace tibbo::platform
