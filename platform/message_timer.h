#pragma once
// A timer whose ticks arrive as events of the window, only while the thread pumps them. Its
// period and its park are the same on every system; the system's own timer (GlibTimer on
// Linux, WindowTimer on Windows) only starts and stops as it is told.
#include <functional>

namespace tibbo::platform {

class MessageTimer {
 public:
  MessageTimer(int periodMs, std::function<void()> onTick, bool parked);
  virtual ~MessageTimer() = default;
  MessageTimer(const MessageTimer&) = delete;
  MessageTimer& operator=(const MessageTimer&) = delete;

  int period() const { return period_; }
  // A new value restarts the timer from now; the same value changes nothing; 0 or less
  // stops it.
  void setPeriod(int ms);
  // A parked timer keeps its period but does not tick. Leaving the park ticks once at
  // once, then runs from now.
  void setParked(bool parked);

 protected:
  // Starts the system's timer afresh with this period, or stops it for 0.
  virtual void schedule(int periodMs) = 0;
  // For the system's timer: once it can schedule, and whenever the period or park change.
  void restart() { schedule(ticks() ? period_ : 0); }
  // A tick of the system's timer, handed on while event delivery is on.
  void deliver();

 private:
  // A timer nobody listens to would only wake the process for nothing.
  bool ticks() const { return period_ > 0 && onTick_ && !parked_; }

  int period_ = 0;
  bool parked_ = false;
  std::function<void()> onTick_;
};

}  // namespace tibbo::platform
