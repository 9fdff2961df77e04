#pragma once
// A scene's frames are 50 ms apart and its sound is cued by a timer. On Windows a timer ends
// on the system's next tick, every 15.625 ms unless a program asks for finer ones, so a
// 50 ms wait would end after 62.5 ms and the sound would run ahead of the pictures. While a
// scene plays, the timer's resolution is raised to 1 ms; at rest the system keeps its own
// pace, since a 1 kHz clock keeps the processor from sleeping.
#include "common/win32_calls.h"

namespace tibbo {

// Holds the raise for as long as it lives, through the host's calls; a raise already held
// is left to its holder.
class FineTimerDuringScene {
 public:
  FineTimerDuringScene();
  ~FineTimerDuringScene();
  FineTimerDuringScene(const FineTimerDuringScene&) = delete;
  FineTimerDuringScene& operator=(const FineTimerDuringScene&) = delete;

 private:
  bool raisedHere_ = false;
};

// Releases the raise if one is held. The ways out of a scene that never return to it (the
// program ending inside one of its waits, the run-time error) call it; the scene's own end
// then finds nothing left to release.
void releaseFineTimer();

}  // namespace tibbo
