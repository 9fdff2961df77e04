#include "behaviour/fine_timer.h"

#include "behaviour/scheduler.h"

namespace tibbo {
namespace {

constexpr win::UINT finePeriodMs = 1;

// The calls the raise went through, while it is held. One raise at most: every scene runs
// in the one loop, and its own raise is the one the ways out release.
Win32Calls* raisedThrough = nullptr;

}  // namespace

FineTimerDuringScene::FineTimerDuringScene() {
  if (raisedThrough != nullptr) return;
  Win32Calls& calls = host().win32();
  // Only a raise that was granted is released: Windows counts them.
  if (calls.timeBeginPeriod(finePeriodMs) != win::TIMERR_NOERROR) return;
  raisedThrough = &calls;
  raisedHere_ = true;
}

FineTimerDuringScene::~FineTimerDuringScene() {
  if (raisedHere_) releaseFineTimer();
}

void releaseFineTimer() {
  if (raisedThrough == nullptr) return;
  Win32Calls& calls = *raisedThrough;
  raisedThrough = nullptr;
  calls.timeEndPeriod(finePeriodMs);
}

}  // namespace tibbo
