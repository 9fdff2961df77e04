#pragma once
// A stand-in for the pet's host and its system calls on a system whose timer ticks as
// Windows' does: the clock counts in 100 ns units, and every timer (a waitable timer, a
// wait's time-out, the sound-sync timer) ends on the first tick at or after it is due. Ticks
// come every 15.625 ms, or every millisecond while the program holds timeBeginPeriod(1).
// Reading a frame takes a little time, as it does on a real disk; nothing else does.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "behaviour/pet_host.h"
#include "behaviour/pet_values.h"

namespace tibbo::testing {

class TickBoundHost final : public PetHost, public Win32Calls {
 public:
  static constexpr std::int64_t unitsPerMs = 10000;
  static constexpr std::int64_t defaultTick = 156250;   // 15.625 ms, Windows' own
  static constexpr std::int64_t fineTick = unitsPerMs;  // 1 ms, once asked for

  struct Moment {
    std::int64_t at;   // 100 ns units
    std::string path;  // the frame read or the sound started
  };
  struct Wait {
    bool inScene;  // an action was being played
    std::int64_t tick;
  };

  TickBoundHost() = default;
  ~TickBoundHost() override = default;
  TickBoundHost(const TickBoundHost&) = delete;
  TickBoundHost& operator=(const TickBoundHost&) = delete;

  // Runs `event` from inside the pumping once the clock reaches `time` (100 ns units).
  void at(std::int64_t time, std::function<void()> event);

  // What a scheduler on this host is given.
  const PetValues petValues{"/pet/animations/", "/pet/sounds/", 1};
  // The program's handler for the sound-sync timer's tick: the sound cue.
  std::function<void()> onSoundSyncTick;
  // Whether a scene is playing (the scheduler is busy), noted with every wait.
  std::function<bool()> inScene;

  std::int64_t now = 0;
  std::int64_t frameReadCost = unitsPerMs / 2;
  bool raisesHonoured = true;                // false: the ticks stay coarse whatever is asked
  win::DWORD knownWakeBits = 0xFFFFFFFFu;    // a mask with others is refused, as Windows 7 does
  std::int64_t horizon = 60 * 10'000'000LL;  // the window hides by itself at this time
  bool visible = true;

  std::vector<Moment> frames;
  std::vector<Moment> sounds;
  std::vector<Wait> waits;
  std::vector<win::DWORD> wakeMasks;  // as the waits asked, in order
  int raises = 0, releases = 0, refusedWaits = 0;

  std::int64_t tick() const;

  // PetHost
  Bytes readFile(const std::string& path, std::size_t maxBytes) override;
  void setSpritePicture(int sprite, Bytes picture) override;
  bool petWindowVisible() override { return visible; }
  void setSoundSyncPeriod(int ms) override;
  void playSoundFile(const std::string& path, std::size_t) override;
  void processEvents() override;
  std::uint32_t tickCount() override { return static_cast<std::uint32_t>(now / unitsPerMs); }
  Win32Calls& win32() override { return *this; }
  ScreenPoint mousePosition() override { return {}; }
  ScreenPoint petWindowPlace() override { return {}; }
  void setStagePointer(ByteView) override {}
  ByteView pointerPicture(int) override { return {}; }
  void carryWindowOnDrag() override {}
  void seedRandom() override {}
  int randomNumber(int lo, int) override { return lo; }

  // Win32Calls
  win::HANDLE CreateWaitableTimerA(void*, win::BOOL, const char*) override;
  win::BOOL SetWaitableTimer(win::HANDLE timer, const win::LONGLONG* dueTime, win::LONG, void*,
                             void*, win::BOOL) override;
  win::DWORD MsgWaitForMultipleObjects(win::DWORD count, const win::HANDLE* handles, win::BOOL,
                                       win::DWORD ms, win::DWORD wakeMask) override;
  win::BOOL CloseHandle(win::HANDLE timer) override;
  win::BOOL SetProcessWorkingSetSize(win::HANDLE, std::size_t, std::size_t) override {
    return win::BoolTrue;
  }
  win::MMRESULT timeBeginPeriod(win::UINT periodMs) override;
  win::MMRESULT timeEndPeriod(win::UINT periodMs) override;

 private:
  struct Scheduled {
    std::int64_t time;
    std::uint64_t order;
    std::function<void()> event;
  };
  std::int64_t firstTickFrom(std::int64_t due) const;
  void armSoundSyncTimer();

  std::vector<Scheduled> events_;
  std::uint64_t eventOrder_ = 0;
  std::map<std::uintptr_t, std::int64_t> timerDue_;  // handle -> due time, -1 when unset
  std::uintptr_t nextHandle_ = 1;
  std::string lastRead_;
  int soundSyncPeriodMs_ = 0;
  std::uint64_t soundSyncGeneration_ = 0;  // a new period makes older expiries void
};

}  // namespace tibbo::testing
