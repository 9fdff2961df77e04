#pragma once
// A stand-in for the pet's host: a virtual clock, scripted events, and a record of what
// the behaviour did with it (frames shown, timer periods, pumping depth).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "behaviour/pet_host.h"
#include "behaviour/pet_values.h"

namespace tibbo::testing {

class RecordingHost final : public PetHost, public Win32Calls {
 public:
  struct ShownFrame {
    std::uint32_t at;  // virtual ms
    std::string path;  // the file that was read for it
    bool hadPicture;   // whether the file existed
  };
  struct PeriodWrite {
    std::uint32_t at;
    int ms;
  };
  struct PointerWrite {
    std::uint32_t at;
    Bytes pointer;
  };

  RecordingHost() = default;
  ~RecordingHost() override = default;
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  // Runs `event` from inside the pumping once the virtual clock reaches `time`.
  void at(std::uint32_t time, std::function<void()> event);
  // Hides the window at `time`, which lets the scheduler's loop end.
  void hideAt(std::uint32_t time);

  // What a scheduler on this host is given: the folders readFile and playSoundFile are
  // asked for, and the cat's sprite.
  const PetValues petValues{"/pet/animations/", "/pet/sounds/", 1};

  std::uint32_t now = 0;
  bool visible = true;
  bool failTimerCreation = false;
  std::uint32_t horizon = 600000;      // the window hides by itself at this virtual time
  std::map<std::string, Bytes> files;  // readFile answers from here; others are missing

  std::vector<ShownFrame> frames;
  std::vector<PeriodWrite> soundSyncPeriods;
  std::vector<PointerWrite> pointerWrites;
  struct SoundStart {
    std::uint32_t at;
    std::string path;  // the file it was asked to play
    bool hadBytes;     // whether the file was there, within the size allowed
  };
  std::vector<SoundStart> sounds;
  // When a press was let carry the window.
  std::vector<std::uint32_t> windowCarries;
  ScreenPoint mouse;        // where the mouse is, on the screen
  ScreenPoint windowPlace;  // the pet window's top-left corner on the screen
  int seeds = 0;            // seedRandom() calls
  // Called on each tick of the sound-sync timer, which runs on the virtual clock with the
  // periods the behaviour writes.
  std::function<void()> onSoundSyncTick;
  std::vector<int> draws;  // what randomNumber() gave, in order
  int maxPumpDepth = 0;
  int openTimers = 0;

  // PetHost
  Bytes readFile(const std::string& path, std::size_t maxBytes) override;
  void setSpritePicture(int sprite, Bytes picture) override;
  bool petWindowVisible() override { return visible; }
  void setSoundSyncPeriod(int ms) override;
  void playSoundFile(const std::string& path, std::size_t maxBytes) override;
  void processEvents() override;
  std::uint32_t tickCount() override { return now; }
  Win32Calls& win32() override { return *this; }
  ScreenPoint mousePosition() override { return mouse; }
  ScreenPoint petWindowPlace() override { return windowPlace; }
  void setStagePointer(ByteView pointer) override;
  ByteView pointerPicture(int number) override;
  void carryWindowOnDrag() override { windowCarries.push_back(now); }
  // The program's own generator, seeded from the virtual clock.
  void seedRandom() override;
  int randomNumber(int lo, int hi) override;

  // Win32Calls, on the virtual clock
  win::HANDLE CreateWaitableTimerA(void*, win::BOOL, const char*) override;
  win::BOOL SetWaitableTimer(win::HANDLE timer, const win::LONGLONG* dueTime, win::LONG, void*,
                             void*, win::BOOL) override;
  win::DWORD MsgWaitForMultipleObjects(win::DWORD count, const win::HANDLE* handles, win::BOOL,
                                       win::DWORD ms, win::DWORD wakeMask) override;
  win::BOOL CloseHandle(win::HANDLE timer) override;
  win::BOOL SetProcessWorkingSetSize(win::HANDLE, std::size_t, std::size_t) override {
    return win::BoolTrue;
  }
  // The virtual clock keeps every time exactly: the resolution is only counted.
  win::MMRESULT timeBeginPeriod(win::UINT) override {
    ++timerRaises;
    return win::TIMERR_NOERROR;
  }
  win::MMRESULT timeEndPeriod(win::UINT) override {
    ++timerReleases;
    return win::TIMERR_NOERROR;
  }
  int timerRaises = 0, timerReleases = 0;

  // The paths of the frames shown, in order.
  std::vector<std::string> framePaths() const;

 private:
  struct Scheduled {
    std::uint32_t time;
    std::uint64_t order;
    std::function<void()> event;
  };
  bool nextEventTime(std::uint32_t& time) const;

  std::vector<Scheduled> events_;
  std::uint64_t eventOrder_ = 0;
  std::map<std::uintptr_t, std::uint32_t> timerDue_;  // handle -> due time, 0 when unset
  std::uintptr_t nextHandle_ = 1;
  std::string lastRead_;
  int pumpDepth_ = 0;
  int soundSyncPeriod_ = 0;
  std::uint64_t soundSyncGeneration_ = 0;  // a new period makes older ticks void
  void scheduleSoundSyncTick();
};

}  // namespace tibbo::testing
