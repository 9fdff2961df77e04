#include "behaviour/scheduler.h"

#include "behaviour/action_frames.h"
#include "behaviour/fine_timer.h"
#include "behaviour/pet_values.h"
#include "data/action_table.h"
#include "data/picture_limits.h"

#include <cstdint>
#include <utility>

namespace tibbo {

std::string animationsDir;
std::string soundsDir;
int catSprite = 0;

int currentAction = data::action::idle;
bool actionDone = false;
bool busy = false;

namespace {

PetHost* theHost = nullptr;
bool loopRunning = false;
bool requested = false;  // an action was asked for inside a wait of the running loop

// Every kind of queue input wakes a wait, a touch or a pen's too, so that a tap is handled at
// once rather than when the wait ends. A system that does not know the pointer and touch
// classes refuses the mask; the waits then go on without them.
constexpr win::DWORD fullWakeMask = win::QS_ALLINPUT_LOW | win::QS_POINTER | win::QS_TOUCH;
win::DWORD wakeMask = fullWakeMask;

// 100 ns units, negative for "relative to now".
win::LONGLONG relativeDueTime(int ms) { return static_cast<win::LONGLONG>(ms) * -10000; }

// Waits for the handles, `ms` or input. A refused wake mask is the system's answer to the
// pointer and touch classes; it is asked again without them, and from then on.
win::DWORD waitForInputOr(Win32Calls& calls, win::DWORD count, const win::HANDLE* handles,
                          win::DWORD ms) {
  win::DWORD woke = calls.MsgWaitForMultipleObjects(count, handles, win::BoolFalse, ms, wakeMask);
  if (woke == win::WAIT_FAILED && wakeMask != win::QS_ALLINPUT_LOW) {
    wakeMask = win::QS_ALLINPUT_LOW;
    woke = calls.MsgWaitForMultipleObjects(count, handles, win::BoolFalse, ms, wakeMask);
  }
  return woke;
}

// One idle cycle: the resting cat, the blink, the frame it rests on. A requested action
// abandons it where it is.
void playIdleBlink() {
  using data::blinkFrames;
  actionDone = false;
  showFrame(blinkFrames[0]);
  pacedWait(data::blinkRestingMs);
  if (requested) return;
  showFrame(blinkFrames[1]);
  pacedWait(data::blinkShutMs);
  if (requested) return;
  showFrame(blinkFrames[2]);
}

void playAction(const data::ActionRow& row) {
  const FineTimerDuringScene onTime;
  if (row.soundDelayMs) host().setSoundSyncPeriod(*row.soundDelayMs);
  playActionFrames();
}

}  // namespace

void useHost(PetHost& host) { theHost = &host; }
PetHost& host() { return *theHost; }

void resetScheduler() {
  currentAction = data::action::idle;
  actionDone = false;
  busy = false;
  loopRunning = false;
  requested = false;
  wakeMask = fullWakeMask;
  releaseFineTimer();
}

void runAction(int action) {
  if (loopRunning) {
    // A click dispatched inside one of our waits. Taking over the running loop here,
    // instead of starting a second one on top of it, keeps the stack flat however many
    // clicks come.
    if (busy) return;
    currentAction = action;
    busy = action != data::action::idle;
    requested = true;
    return;
  }
  loopRunning = true;
  currentAction = action;
  for (;;) {
    requested = false;
    if (!host().petWindowVisible()) break;
    if (actionDone) currentAction = data::action::idle;
    if (currentAction == data::action::idle) {
      playIdleBlink();
      if (!requested) pacedWait(data::idleRestMs);
      continue;
    }
    busy = true;
    if (const data::ActionRow* row = data::findAction(currentAction)) {
      playAction(*row);
    } else {
      actionDone = true;  // not an action of the table: nothing to play, back to idle
    }
    busy = false;
  }
  loopRunning = false;
}

void showFrame(std::string_view name) {
  Bytes picture = host().readFile(animationsDir + std::string(name), data::maxFrameFileBytes);
  host().setSpritePicture(catSprite, std::move(picture));
}

void pacedWait(int ms) {
  Win32Calls& calls = host().win32();
  const std::uint32_t start = host().tickCount();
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
      const std::uint32_t elapsed = host().tickCount() - start;
      if (elapsed >= static_cast<std::uint32_t>(ms)) break;
      woke = waitForInputOr(calls, 0, nullptr, static_cast<win::DWORD>(ms) - elapsed);
      if (woke == win::WAIT_TIMEOUT) break;
    }
    host().processEvents();
    if (requested) break;
  }
  if (timer != nullptr) calls.CloseHandle(timer);
}

}  // namespace tibbo
