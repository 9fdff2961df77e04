#pragma once
// A timer whose ticks arrive as WM_TIMER messages of the window, only while the thread pumps
// them.
#include <windows.h>

#include <functional>

namespace tibbo::platform {

class MessageTimer {
 public:
  MessageTimer(HWND window, UINT_PTR id, int periodMs, std::function<void()> onTick,
               bool parked = false);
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
  // From the window's WM_TIMER with this timer's id.
  void tick();

 private:
  void restart();
  bool ticks() const { return period_ > 0 && onTick_ && !parked_; }

  HWND window_;
  UINT_PTR id_;
  int period_ = 0;
  bool parked_ = false;
  bool running_ = false;
  std::function<void()> onTick_;
};

}  // namespace tibbo::platform
