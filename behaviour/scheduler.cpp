#include "behaviour/scheduler.h"

#include "data/frame_names.h"
#include "data/picture_limits.h"

#include <cstdint>
#include <string>
#include <utility>

namespace tibbo {
namespace {

// 100 ns units, negative for "relative to now".
win::LONGLONG relativeDueTime(int ms) { return static_cast<win::LONGLONG>(ms) * -10000; }

}  // namespace

Scheduler::Scheduler(PetHost& host, PetValues values) : host_(host), values_(std::move(values)) {}

void Scheduler::run(int firstAction) {
  if (loopRunning_) {
    runAction(firstAction);
    return;
  }
  loopRunning_ = true;
  currentAction_ = firstAction;
  for (;;) {
    requested_ = false;
    if (!host_.petWindowVisible()) break;
    if (actionDone_) currentAction_ = data::action::idle;
    if (currentAction_ == data::action::idle) {
      playIdleBlink();
      if (!requested_) pacedWait(data::idleRestMs);
      continue;
    }
    busy_ = true;
    if (const data::ActionRow* row = data::findAction(currentAction_)) {
      playAction(*row);
    } else {
      actionDone_ = true;  // not an action of the table: nothing to play, back to idle
    }
    busy_ = false;
  }
  loopRunning_ = false;
}

void Scheduler::runAction(int action) {
  if (!loopRunning_) {
    run(action);
    return;
  }
  // A click dispatched inside one of our waits. Taking over the running loop here, instead
  // of starting a second one on top of it, keeps the stack flat however many clicks come.
  if (busy_) return;
  currentAction_ = action;
  busy_ = action != data::action::idle;
  requested_ = true;
}

// One idle cycle: the resting cat, the blink, the frame it rests on. A requested action
// abandons it where it is.
void Scheduler::playIdleBlink() {
  using data::blinkFrames;
  actionDone_ = false;
  showFrame(blinkFrames[0]);
  pacedWait(data::blinkRestingMs);
  if (requested_) return;
  showFrame(blinkFrames[1]);
  pacedWait(data::blinkShutMs);
  if (requested_) return;
  showFrame(blinkFrames[2]);
}

void Scheduler::playAction(const data::ActionRow& row) {
  const FineTimerDuringScene onTime(fineTimer_, host_.win32());
  if (row.soundDelayMs) host_.setSoundSyncPeriod(*row.soundDelayMs);
  playActionFrames(row.number);
}

void Scheduler::playActionFrames(int action) {
  const data::ActionRow* row = data::findAction(action);
  actionDone_ = false;
  host_.processEvents();
  if (row != nullptr) {
    for (int frame = 1; frame <= row->frameCount; ++frame) {
      pacedWait(data::frameIntervalMs);
      showFrame(data::actionFrameName(row->framePrefix, frame));
    }
  }
  actionDone_ = true;
}

void Scheduler::showFrame(std::string_view name) {
  Bytes picture =
      host_.readFile(values_.animationsDir + std::string(name), data::maxFrameFileBytes);
  host_.setSpritePicture(values_.catSprite, std::move(picture));
}

// Waits for the handles, `ms` or input. A refused wake mask is the system's answer to the
// pointer and touch classes; it is asked again without them, and from then on.
win::DWORD Scheduler::waitForInputOr(Win32Calls& calls, win::DWORD count,
                                     const win::HANDLE* handles, win::DWORD ms) {
  win::DWORD woke = calls.MsgWaitForMultipleObjects(count, handles, win::BoolFalse, ms, wakeMask_);
  if (woke == win::WAIT_FAILED && wakeMask_ != win::QS_ALLINPUT_LOW) {
    wakeMask_ = win::QS_ALLINPUT_LOW;
    woke = calls.MsgWaitForMultipleObjects(count, handles, win::BoolFalse, ms, wakeMask_);
  }
  return woke;
}

void Scheduler::pacedWait(int ms) {
  Win32Calls& calls = host_.win32();
  const std::uint32_t start = host_.tickCount();
  const win::LONGLONG due = relativeDueTime(ms);
  win::HANDLE timer = calls.CreateWaitableTimerA(nullptr, win::BoolFalse, nullptr);
  bool timed = timer != nullptr && calls.SetWaitableTimer(timer, &due, 0, nullptr, nullptr,
                                                          win::BoolFalse) != win::BoolFalse;
  for (;;) {
    win::DWORD woke = 0;
    if (timed) {
      woke = waitForInputOr(calls, 1, &timer, win::INFINITE);
      if (woke == win::WAIT_OBJECT_0) break;
      // A timer that cannot be waited on would keep us pumping for ever; the clock
      // takes over for the rest of the wait.
      if (woke == win::WAIT_FAILED) timed = false;
    } else {
      const std::uint32_t elapsed = host_.tickCount() - start;
      if (elapsed >= static_cast<std::uint32_t>(ms)) break;
      woke = waitForInputOr(calls, 0, nullptr, static_cast<win::DWORD>(ms) - elapsed);
      if (woke == win::WAIT_TIMEOUT) break;
    }
    host_.processEvents();
    if (requested_) break;
  }
  if (timer != nullptr) calls.CloseHandle(timer);
}

void Scheduler::releaseFolderTexts() {
  values_.animationsDir.clear();
  values_.animationsDir.shrink_to_fit();
  values_.soundsDir.clear();
  values_.soundsDir.shrink_to_fit();
}

}  // namespace tibbo
