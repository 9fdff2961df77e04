#pragma once
// The handful of Windows calls that the pet's waits are written against, with their
// names, argument lists and meanings kept. platform/linux/win32_layer.cpp realises them on Linux;
// the pet reaches them by name at their first call, like any other outside function, through
// `Win32Calls`, which tests replace with a virtual clock.
#include <cstddef>
#include <cstdint>

namespace tibbo::win {

using HANDLE = void*;
using BOOL = std::int32_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using LONGLONG = std::int64_t;  // relative due times: negative, in units of 100 ns
using UINT = std::uint32_t;
using MMRESULT = UINT;

inline constexpr BOOL BoolFalse = 0;  // not FALSE and TRUE: GLib has macros of those names
inline constexpr BOOL BoolTrue = 1;
// <windows.h> has macros of these names with the same values. Where it came first, they are
// set aside while ours are declared; code that includes it uses its macros instead.
#pragma push_macro("INFINITE")
#pragma push_macro("WAIT_OBJECT_0")
#pragma push_macro("WAIT_TIMEOUT")
#pragma push_macro("WAIT_FAILED")
#pragma push_macro("QS_TOUCH")
#pragma push_macro("QS_POINTER")
#pragma push_macro("TIMERR_NOERROR")
#pragma push_macro("TIMERR_NOCANDO")
#undef INFINITE
#undef WAIT_OBJECT_0
#undef WAIT_TIMEOUT
#undef WAIT_FAILED
#undef QS_TOUCH
#undef QS_POINTER
#undef TIMERR_NOERROR
#undef TIMERR_NOCANDO
inline constexpr DWORD INFINITE = 0xFFFFFFFFu;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
// Pointer and touch input, which systems before Windows 8 do not know: a wake mask with
// them is refused there (ERROR_INVALID_PARAMETER).
inline constexpr DWORD QS_TOUCH = 0x0800;
inline constexpr DWORD QS_POINTER = 0x1000;
inline constexpr MMRESULT TIMERR_NOERROR = 0;
inline constexpr MMRESULT TIMERR_NOCANDO = 97;  // the period asked for cannot be given
#pragma pop_macro("INFINITE")
#pragma pop_macro("WAIT_OBJECT_0")
#pragma pop_macro("WAIT_TIMEOUT")
#pragma pop_macro("WAIT_FAILED")
#pragma pop_macro("QS_TOUCH")
#pragma pop_macro("QS_POINTER")
#pragma pop_macro("TIMERR_NOERROR")
#pragma pop_macro("TIMERR_NOCANDO")
inline constexpr DWORD QS_ALLINPUT_LOW = 0xFF;  // every kind of queue input
inline const HANDLE currentProcess = reinterpret_cast<HANDLE>(-1);

}  // namespace tibbo::win

// On Linux the program exports these itself; on Windows they are the system's own, declared
// by <windows.h> with its own types (DWORD is unsigned long there), so not here.
#if !defined(_WIN32)
extern "C" {
tibbo::win::HANDLE CreateWaitableTimerA(void* attributes, tibbo::win::BOOL manualReset,
                                        const char* name);
tibbo::win::BOOL SetWaitableTimer(tibbo::win::HANDLE handle, const tibbo::win::LONGLONG* dueTime,
                                  tibbo::win::LONG periodMs, void* completionRoutine,
                                  void* completionArgument, tibbo::win::BOOL resume);
tibbo::win::DWORD MsgWaitForMultipleObjects(tibbo::win::DWORD count,
                                            const tibbo::win::HANDLE* handles,
                                            tibbo::win::BOOL waitAll, tibbo::win::DWORD ms,
                                            tibbo::win::DWORD wakeMask);
tibbo::win::BOOL CloseHandle(tibbo::win::HANDLE handle);
tibbo::win::BOOL SetProcessWorkingSetSize(tibbo::win::HANDLE process, std::size_t minimum,
                                          std::size_t maximum);
tibbo::win::MMRESULT timeBeginPeriod(tibbo::win::UINT periodMs);
tibbo::win::MMRESULT timeEndPeriod(tibbo::win::UINT periodMs);
}
#endif

namespace tibbo {

// The calls as the pet's code makes them. The program binds the real ones by name;
// tests pass a stand-in.
class Win32Calls {
 public:
  virtual ~Win32Calls() = default;
  virtual win::HANDLE CreateWaitableTimerA(void* attributes, win::BOOL manualReset,
                                           const char* name) = 0;
  virtual win::BOOL SetWaitableTimer(win::HANDLE timer, const win::LONGLONG* dueTime,
                                     win::LONG periodMs, void* completionRoutine,
                                     void* completionArgument, win::BOOL resume) = 0;
  virtual win::DWORD MsgWaitForMultipleObjects(win::DWORD count, const win::HANDLE* handles,
                                               win::BOOL waitAll, win::DWORD ms,
                                               win::DWORD wakeMask) = 0;
  virtual win::BOOL CloseHandle(win::HANDLE object) = 0;
  virtual win::BOOL SetProcessWorkingSetSize(win::HANDLE process, std::size_t minimum,
                                             std::size_t maximum) = 0;
  // The system timer's resolution: timers end on its ticks, every 15.625 ms unless some
  // program has asked for finer ones. Every raise is matched by its release.
  virtual win::MMRESULT timeBeginPeriod(win::UINT periodMs) = 0;
  virtual win::MMRESULT timeEndPeriod(win::UINT periodMs) = 0;
};

// The real calls, each bound by name at its first use: from the program itself on Linux,
// from kernel32.dll, user32.dll and winmm.dll on Windows (the system's folder only).
Win32Calls& boundWin32Calls();

}  // namespace tibbo
