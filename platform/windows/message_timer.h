#pragma once
// MessageTimer over WM_TIMER messages of the window.
#include <windows.h>

#include <functional>

#include "platform/message_timer.h"

namespace tibbo::platform {

class WindowTimer final : public MessageTimer {
 public:
  WindowTimer(HWND window, UINT_PTR id, int periodMs, std::function<void()> onTick,
              bool parked = false);
  ~WindowTimer() override;

  // From the window's WM_TIMER with this timer's id.
  void tick();

 private:
  void schedule(int periodMs) override;

  HWND window_;
  UINT_PTR id_;
  bool running_ = false;
};

}  // namespace tibbo::platform
