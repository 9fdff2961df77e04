#pragma once
// A timer whose ticks arrive as events of the window, only while the thread pumps them.
#include <glib.h>

#include <functional>

namespace tibbo::platform {

class MessageTimer {
 public:
  MessageTimer(int periodMs, std::function<void()> onTick, bool parked = false);
  ~MessageTimer();
  MessageTimer(const MessageTimer&) = delete;
  MessageTimer& operator=(const MessageTimer&) = delete;

  int period() const { return period_; }
  // A new value restarts the timer from now; the same value changes nothing; 0 or less
  // stops it.
  void setPeriod(int ms);
  // A parked timer keeps its period but does not tick. Leaving the park ticks once at
  // once, then runs from now.
  void setParked(bool parked);

 private:
  static gboolean tick(gpointer self);
  void restart();
  bool ticks() const { return period_ > 0 && onTick_ && !parked_; }

  int period_ = 0;
  bool parked_ = false;
  std::function<void()> onTick_;
  guint source_ = 0;
};

}  // namespace tibbo::platform
