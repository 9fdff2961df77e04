/*
 * Gives the program one Win32Calls object whose methods forward to system functions found by name:
 * from the system's libraries on Windows, and from the running program on Linux. The
 * waitable-timer, wait, handle and working-set calls are OutsideFunction members built with the
 * object. The two timer-resolution calls are looked up only when first used, through callIfBound.
 */
#include "common/win32_calls.h"
#include "platform/outside_functions.h"

namespace tibbo {
namespace {

using platform::OutsideFunction;

// On Linux no library is named: the calls are found in the program itself, which exports
// them (platform/linux/win32_layer.cpp). On Windows they are the system's, from its own
// folder.
#if defined(_WIN32)
constexpr const char* kernel = "kernel32.dll";
constexpr const char* user = "user32.dll";
constexpr const char* multimedia = "winmm.dll";
constexpr auto place = platform::LibraryPlace::system;
#else
constexpr const char* kernel = nullptr;
constexpr const char* user = nullptr;
constexpr const char* multimedia = nullptr;
constexpr auto place = platform::LibraryPlace::programFolder;
#endif

using TimerPeriodCall = win::MMRESULT (*)(win::UINT);

// The timer's resolution only makes scenes keep better time: a system without the calls
// keeps coarser time rather than ending the program with the run-time error.
win::MMRESULT callIfBound(TimerPeriodCall& call, const char* name, win::UINT periodMs) {
  // The pointer is cached in the caller's member, so a function that was found is looked up only
  // once. One that was not found stays null, and the lookup is tried again on the next call.
  if (call == nullptr)
    call = reinterpret_cast<TimerPeriodCall>(
        platform::tryBindOutsideFunction(multimedia, name, place).function);
  // An unbound call reports TIMERR_NOCANDO, the result timeBeginPeriod itself gives for a period
  // it cannot set, so callers handle both cases alike.
  return call != nullptr ? call(periodMs) : win::TIMERR_NOCANDO;
}

class BoundWin32Calls final : public Win32Calls {
 public:
  win::HANDLE CreateWaitableTimerA(void* attributes, win::BOOL manualReset,
                                   const char* name) override {
    return createTimer_(attributes, manualReset, name);
  }
  win::BOOL SetWaitableTimer(win::HANDLE timer, const win::LONGLONG* dueTime, win::LONG periodMs,
                             void* completionRoutine, void* completionArgument,
                             win::BOOL resume) override {
    return setTimer_(timer, dueTime, periodMs, completionRoutine, completionArgument, resume);
  }
  win::DWORD MsgWaitForMultipleObjects(win::DWORD count, const win::HANDLE* handles,
                                       win::BOOL waitAll, win::DWORD ms,
                                       win::DWORD wakeMask) override {
    return wait_(count, handles, waitAll, ms, wakeMask);
  }
  win::BOOL CloseHandle(win::HANDLE object) override { return close_(object); }
  win::BOOL SetProcessWorkingSetSize(win::HANDLE process, std::size_t minimum,
                                     std::size_t maximum) override {
    return trim_(process, minimum, maximum);
  }
  win::MMRESULT timeBeginPeriod(win::UINT periodMs) override {
    return callIfBound(beginPeriod_, "timeBeginPeriod", periodMs);
  }
  win::MMRESULT timeEndPeriod(win::UINT periodMs) override {
    return callIfBound(endPeriod_, "timeEndPeriod", periodMs);
  }

 private:
  OutsideFunction<win::HANDLE(void*, win::BOOL, const char*)> createTimer_{
      kernel, "CreateWaitableTimerA", place};
  OutsideFunction<win::BOOL(win::HANDLE, const win::LONGLONG*, win::LONG, void*, void*, win::BOOL)>
      setTimer_{kernel, "SetWaitableTimer", place};
  OutsideFunction<win::DWORD(win::DWORD, const win::HANDLE*, win::BOOL, win::DWORD, win::DWORD)>
      wait_{user, "MsgWaitForMultipleObjects", place};
  OutsideFunction<win::BOOL(win::HANDLE)> close_{kernel, "CloseHandle", place};
  OutsideFunction<win::BOOL(win::HANDLE, std::size_t, std::size_t)> trim_{
      kernel, "SetProcessWorkingSetSize", place};
  // Each stays null until its own first call finds the function; the two are bound independently
  // of each other.
  TimerPeriodCall beginPeriod_ = nullptr;
  TimerPeriodCall endPeriod_ = nullptr;
};

}  // namespace

Win32Calls& boundWin32Calls() {
  // A function-local static: built once, on the first call, even when threads race to it, and
  // shared by every caller afterwards.
  static BoundWin32Calls calls;
  return calls;
}

}  // namespace tibbo
