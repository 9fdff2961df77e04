/*
 * FineTimer holds at most one 1 ms resolution raise and ends it through the same calls;
 * FineTimerDuringScene raises when built and, on destruction, releases only a raise it made
 * itself.
 */
#include "behaviour/fine_timer.h"

namespace tibbo {
namespace {

constexpr win::UINT finePeriodMs = 1;

}  // namespace

bool FineTimer::raise(Win32Calls& calls) {
  if (raisedThrough_ != nullptr) return false;
  // Only a raise that was granted is released: Windows counts them.
  if (calls.timeBeginPeriod(finePeriodMs) != win::TIMERR_NOERROR) return false;
  raisedThrough_ = &calls;
  return true;
}

void FineTimer::release() {
  if (raisedThrough_ == nullptr) return;
  Win32Calls& calls = *raisedThrough_;
  // Cleared first, so any later release does nothing.
  raisedThrough_ = nullptr;
  calls.timeEndPeriod(finePeriodMs);
}

FineTimerDuringScene::FineTimerDuringScene(FineTimer& timer, Win32Calls& calls)
    : timer_(timer), raisedHere_(timer.raise(calls)) {}

FineTimerDuringScene::~FineTimerDuringScene() {
  if (raisedHere_) timer_.release();
}

}  // namespace tibbo
