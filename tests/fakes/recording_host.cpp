/*
 * Fakes the pet's host on a virtual clock that only the Win32 waits move forward. Events queued by
 * at() run inside processEvents once now reaches their time. MsgWaitForMultipleObjects advances
 * now to the next queued event or the timer's due time, whichever comes earlier. The sound-sync
 * timer reschedules itself through the same queue, and the other host calls answer from the public
 * fields or append to the record vectors, stamped with now.
 */
#include "tests/fakes/recording_host.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

#include "data/embedded.h"
#include "platform/files.h"
#include "platform/random.h"

namespace tibbo::testing {

void RecordingHost::at(std::uint32_t time, std::function<void()> event) {
  // The ever-growing order number breaks ties, so events due at the same time run in the order
  // they were added.
  events_.push_back({time, eventOrder_++, std::move(event)});
}

void RecordingHost::hideAt(std::uint32_t time) {
  at(time, [this] { visible = false; });
}

Bytes RecordingHost::readFile(const std::string& path, std::size_t maxBytes) {
  lastRead_ = path;
  auto found = files.find(path);
  // A file larger than maxBytes is answered as if it were missing. lastRead_ is kept either way,
  // so the next frame can name the file.
  return found == files.end() || found->second.size() > maxBytes ? Bytes{} : found->second;
}

void RecordingHost::setSpritePicture(int, Bytes picture) {
  // The frame is credited to the most recent readFile path, so this is only accurate when it
  // follows the read that produced the picture.
  frames.push_back({now, lastRead_, !picture.empty()});
}

void RecordingHost::setSoundSyncPeriod(int ms) {
  soundSyncPeriods.push_back({now, ms});
  if (ms == soundSyncPeriod_) return;  // the same period changes nothing
  soundSyncPeriod_ = ms;
  // Bumping the generation voids any tick already queued for the old period. A period of zero or
  // less then schedules none, which stops the timer.
  ++soundSyncGeneration_;
  if (ms > 0) scheduleSoundSyncTick();
}

void RecordingHost::scheduleSoundSyncTick() {
  const std::uint64_t generation = soundSyncGeneration_;
  at(now + static_cast<std::uint32_t>(soundSyncPeriod_), [this, generation] {
    // The callback may write a new period, which starts its own chain, so a tick reschedules only
    // while the generation is still its own. With a period of 40 written at 0, ticks fall at 40,
    // 80 and 120.
    if (generation != soundSyncGeneration_) return;
    if (onSoundSyncTick) onSoundSyncTick();
    if (generation == soundSyncGeneration_) scheduleSoundSyncTick();
  });
}

void RecordingHost::playSoundFile(const std::string& path, std::size_t maxBytes) {
  auto found = files.find(path);
  sounds.push_back({now, path, found != files.end() && found->second.size() <= maxBytes});
}

void RecordingHost::setStagePointer(ByteView pointer) {
  pointerWrites.push_back({now, Bytes(pointer.begin(), pointer.end())});
}

ByteView RecordingHost::pointerPicture(int number) { return data::pointerPictureFile(number); }

void RecordingHost::seedRandom() {
  ++seeds;
  platform::seedRandomAt(now);
}

int RecordingHost::randomNumber(int lo, int hi) {
  draws.push_back(platform::randomNumber(lo, hi));
  return draws.back();
}

void RecordingHost::processEvents() {
  // The depth counts nesting, because an event that pumps again re-enters here.
  ++pumpDepth_;
  maxPumpDepth = std::max(maxPumpDepth, pumpDepth_);
  // Events may schedule further events, so pick the earliest due one afresh each time.
  for (;;) {
    auto due = std::min_element(events_.begin(), events_.end(), [](auto& a, auto& b) {
      return std::tie(a.time, a.order) < std::tie(b.time, b.order);
    });
    if (due == events_.end() || due->time > now) break;
    // The event is moved out and erased before it runs, because running it may add events, which
    // would invalidate due.
    auto event = std::move(due->event);
    events_.erase(due);
    event();
  }
  --pumpDepth_;
}

bool RecordingHost::nextEventTime(std::uint32_t& time) const {
  if (events_.empty()) return false;
  time = std::min_element(events_.begin(), events_.end(), [](auto& a, auto& b) {
           return a.time < b.time;
         })->time;
  return true;
}

win::HANDLE RecordingHost::CreateWaitableTimerA(void*, win::BOOL, const char*) {
  if (failTimerCreation) return nullptr;
  ++openTimers;
  const std::uintptr_t handle = nextHandle_++;
  timerDue_[handle] = 0;
  return reinterpret_cast<win::HANDLE>(handle);
}

win::BOOL RecordingHost::SetWaitableTimer(win::HANDLE timer, const win::LONGLONG* dueTime,
                                          win::LONG, void*, void*, win::BOOL) {
  const auto handle = reinterpret_cast<std::uintptr_t>(timer);
  if (!timerDue_.count(handle) || *dueTime > 0) return win::BoolFalse;
  // Only relative due times (negative, in 100 ns units) are taken: -200000 gives now + 20 ms. A
  // positive due time or an unknown handle is refused.
  timerDue_[handle] = now + static_cast<std::uint32_t>(-*dueTime / 10000);
  return win::BoolTrue;
}

// Moves the clock to whichever comes first: a scripted event (reported as input) or the
// timer (reported as signalled). Without a timer, `ms` bounds the wait.
win::DWORD RecordingHost::MsgWaitForMultipleObjects(win::DWORD count, const win::HANDLE* handles,
                                                    win::BOOL, win::DWORD ms, win::DWORD wakeMask) {
  std::uint32_t due = std::numeric_limits<std::uint32_t>::max();
  if (count == 1) {
    auto found = timerDue_.find(reinterpret_cast<std::uintptr_t>(handles[0]));
    if (found == timerDue_.end()) return win::WAIT_FAILED;
    due = found->second;
  } else if (ms != win::INFINITE) {
    due = now + ms;
  }
  std::uint32_t input = 0;
  // Input wins only when it is strictly earlier than the due time, so a tie goes to the timer. now
  // never moves backwards.
  if (wakeMask != 0 && nextEventTime(input) && input < due) {
    now = std::max(now, input);
    return win::WAIT_OBJECT_0 + count;
  }
  now = std::max(now, due);
  if (now >= horizon) visible = false;  // a test that forgot to end still ends
  return count == 1 ? win::WAIT_OBJECT_0 : win::WAIT_TIMEOUT;
}

win::BOOL RecordingHost::CloseHandle(win::HANDLE timer) {
  // An unknown or already closed handle changes nothing, so openTimers never counts a handle
  // twice.
  if (timerDue_.erase(reinterpret_cast<std::uintptr_t>(timer)) == 0) return win::BoolFalse;
  --openTimers;
  return win::BoolTrue;
}

std::vector<std::string> RecordingHost::framePaths() const {
  std::vector<std::string> paths;
  for (const auto& frame : frames) paths.push_back(frame.path);
  return paths;
}

}  // namespace tibbo::testing
