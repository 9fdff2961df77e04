/*
 * Models a host whose clock moves only when the program waits or reads a frame.
 * MsgWaitForMultipleObjects advances `now` to the earliest scripted event, or to the tick that
 * ends the awaited timer or time-out, and processEvents then runs every event already due.
 * Waitable timers are kept in timerDue_ as absolute due times, so SetWaitableTimer must precede a
 * wait on one. The raise and release counts choose each tick's length.
 */
#include "tests/fakes/tick_bound_host.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

namespace tibbo::testing {

void TickBoundHost::at(std::int64_t time, std::function<void()> event) {
  // The running order breaks ties, so events scheduled for the same time run in the order they
  // were added.
  events_.push_back({time, eventOrder_++, std::move(event)});
}

std::int64_t TickBoundHost::tick() const {
  // Fine ticks need more raises than releases still outstanding: two raises and one release give
  // fineTick, one of each gives defaultTick.
  return raisesHonoured && raises > releases ? fineTick : defaultTick;
}

std::int64_t TickBoundHost::firstTickFrom(std::int64_t due) const {
  const std::int64_t length = tick();
  // Rounds up to a multiple of the tick: due 200000 with the default tick gives (200000 + 156249)
  // / 156250 = 2, so 312500; a due time already on a tick stays.
  return (due + length - 1) / length * length;
}

Bytes TickBoundHost::readFile(const std::string& path, std::size_t) {
  // Remembers the path so the next setSpritePicture records which frame was shown; the bytes
  // returned are always empty.
  now += frameReadCost;
  lastRead_ = path;
  return {};
}

void TickBoundHost::setSpritePicture(int, Bytes) { frames.push_back({now, lastRead_}); }

void TickBoundHost::playSoundFile(const std::string& path, std::size_t) {
  sounds.push_back({now, path});
}

// The window's message timer: its messages come on the ticks, as the waits' ends do. Each
// tick is the program's handler for it, the sound cue.
void TickBoundHost::setSoundSyncPeriod(int ms) {
  // Setting the same period again leaves the pending expiry alone; a new one voids it, and zero or
  // less only stops the timer.
  if (ms == soundSyncPeriodMs_) return;
  soundSyncPeriodMs_ = ms;
  ++soundSyncGeneration_;
  if (ms > 0) armSoundSyncTimer();
}

void TickBoundHost::armSoundSyncTimer() {
  const std::uint64_t generation = soundSyncGeneration_;
  // The first expiry is one period after now, rounded up to the tick.
  at(firstTickFrom(now + soundSyncPeriodMs_ * unitsPerMs), [this, generation] {
    if (generation != soundSyncGeneration_) return;
    if (onSoundSyncTick) onSoundSyncTick();
    // Re-arms only if the handler did not change the period, since that change has already armed a
    // timer of its own.
    if (generation == soundSyncGeneration_) armSoundSyncTimer();
  });
}

void TickBoundHost::processEvents() {
  for (;;) {
    auto due = std::min_element(events_.begin(), events_.end(), [](auto& a, auto& b) {
      return std::tie(a.time, a.order) < std::tie(b.time, b.order);
    });
    // Stops at the first event not yet due; this never moves the clock.
    if (due == events_.end() || due->time > now) break;
    // The event leaves the list before it runs, because it may call `at`, and the push_back would
    // invalidate `due`.
    auto event = std::move(due->event);
    events_.erase(due);
    event();
  }
}

win::HANDLE TickBoundHost::CreateWaitableTimerA(void*, win::BOOL, const char*) {
  // Handles start at 1, so none is null.
  const std::uintptr_t handle = nextHandle_++;
  timerDue_[handle] = -1;
  return reinterpret_cast<win::HANDLE>(handle);
}

win::BOOL TickBoundHost::SetWaitableTimer(win::HANDLE timer, const win::LONGLONG* dueTime,
                                          win::LONG, void*, void*, win::BOOL) {
  auto found = timerDue_.find(reinterpret_cast<std::uintptr_t>(timer));
  // Only relative due times (zero or negative) are accepted. At now 1000000, a dueTime of -500000
  // is due at 1500000.
  if (found == timerDue_.end() || *dueTime > 0) return win::BoolFalse;
  found->second = now - *dueTime;
  return win::BoolTrue;
}

// Moves the clock to whichever comes first: a scripted event or the sound-sync timer
// (reported as input), or the first tick at which the timer or the time-out is due.
win::DWORD TickBoundHost::MsgWaitForMultipleObjects(win::DWORD count, const win::HANDLE* handles,
                                                    win::BOOL, win::DWORD ms, win::DWORD wakeMask) {
  wakeMasks.push_back(wakeMask);
  if ((wakeMask & ~knownWakeBits) != 0) {
    ++refusedWaits;
    return win::WAIT_FAILED;
  }
  // Each accepted wait notes whether a scene was playing and the tick length then in force.
  waits.push_back({inScene && inScene(), tick()});
  std::int64_t ends = std::numeric_limits<std::int64_t>::max();
  // A single handle is taken as a waitable timer; an unknown or unset one fails.
  if (count == 1) {
    auto found = timerDue_.find(reinterpret_cast<std::uintptr_t>(handles[0]));
    if (found == timerDue_.end() || found->second < 0) return win::WAIT_FAILED;
    ends = firstTickFrom(found->second);
  } else if (ms != win::INFINITE) {
    ends = firstTickFrom(now + ms * unitsPerMs);
  }
  const auto input = std::min_element(events_.begin(), events_.end(),
                                      [](auto& a, auto& b) { return a.time < b.time; });
  // Input wins only when the mask asks for it and an event is strictly earlier than the end. The
  // clock moves to it but never backwards, and the event itself runs only in processEvents.
  if (wakeMask != 0 && input != events_.end() && input->time < ends) {
    now = std::max(now, input->time);
    return win::WAIT_OBJECT_0 + count;
  }
  // With no timer, no time-out and no event, `ends` stays at the maximum, so the window is hidden
  // at once.
  now = std::max(now, ends);
  if (now >= horizon) visible = false;  // a test that forgot to end still ends
  return count == 1 ? win::WAIT_OBJECT_0 : win::WAIT_TIMEOUT;
}

win::BOOL TickBoundHost::CloseHandle(win::HANDLE timer) {
  // Fails for a handle that is unknown or already closed.
  return timerDue_.erase(reinterpret_cast<std::uintptr_t>(timer)) == 0 ? win::BoolFalse
                                                                       : win::BoolTrue;
}

win::MMRESULT TickBoundHost::timeBeginPeriod(win::UINT periodMs) {
  if (periodMs != 1) return win::TIMERR_NOCANDO;  // the stand-in knows 1 ms and no other
  // Raises and releases are counted, so nested raises are tracked.
  ++raises;
  return win::TIMERR_NOERROR;
}

win::MMRESULT TickBoundHost::timeEndPeriod(win::UINT periodMs) {
  if (periodMs != 1) return win::TIMERR_NOCANDO;
  ++releases;
  return win::TIMERR_NOERROR;
}

}  // namespace tibbo::testing
