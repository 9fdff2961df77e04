#pragma once
// A scene's frames are 50 ms apart and its sound is cued by a timer. On Windows a timer ends
// on the system's next tick, every 15.625 ms unless a program asks for finer ones, so a
// 50 ms wait would end after 62.5 ms and the sound would run ahead of the pictures. While a
// scene plays, the timer's resolution is raised to 1 ms; at rest the system keeps its own
// pace, since a 1 kHz clock keeps the processor from sleeping.
#include "common/win32_calls.h"

namespace tibbo {

// The raise, held at most once: every scene runs in the one loop, and its own raise is the
// one the ways out release.
class FineTimer {
 public:
  FineTimer() = default;
  ~FineTimer() = default;
  FineTimer(const FineTimer&) = delete;
  FineTimer& operator=(const FineTimer&) = delete;

  // Raises the resolution through `calls` unless a raise is held. True when this call made
  // the raise, which a refused one does not.
  bool raise(Win32Calls& calls);
  // Releases the raise if one is held. The ways out of a scene that never return to it (the
  // program ending inside one of its waits, the run-time error) call it; the scene's own end
  // then finds nothing left to release.
  void release();

 private:
  Win32Calls* raisedThrough_ = nullptr;  // the calls the raise went through, while held
};

// Holds a raise for as long as it lives; a raise already held is left to its holder.
class FineTimerDuringScene {
 public:
  FineTimerDuringScene(FineTimer& timer, Win32Calls& calls);
  ~FineTimerDuringScene();
  FineTimerDuringScene(const FineTimerDuringScene&) = delete;
  FineTimerDuringScene& operator=(const FineTimerDuringScene&) = delete;

 private:
  FineTimer& timer_;
  bool raisedHere_ = false;
};

}  // namespace tibbo
