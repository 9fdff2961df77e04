#include "platform/host.h"

#include <windows.h>

#include <cstdio>

#include "platform/event_pump.h"
#include "platform/files.h"
#include "platform/windows/wide_text.h"

namespace tibbo::platform {
namespace {

constexpr UINT closeSignalMessage = WM_APP + 1;

void (*closeSignalHandler)() = nullptr;
HWND signalWindow = nullptr;

// Console events (Ctrl+C, the console closed, the session ending) arrive on a thread of
// their own; they are handed to the window's thread as a message, dispatched like any other,
// so that the program closes the way it closes on a close request.
BOOL WINAPI onConsoleEvent(DWORD) {
  if (signalWindow == nullptr) return FALSE;
  PostMessageW(signalWindow, closeSignalMessage, 0, 0);
  return TRUE;
}

LRESULT CALLBACK signalWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == closeSignalMessage) {
    if (closeSignalHandler != nullptr && eventDeliveryEnabled()) closeSignalHandler();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Each monitor's own scale, with the window drawn anew for it, instead of the system
// stretching a 96-dpi bitmap. The manifest says so too; this covers a program started
// without it. Bound by name: older systems have no such call.
void becomeAwareOfEachMonitorsScale() {
  using SetContext = BOOL(WINAPI*)(HANDLE);
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return;
  auto set = reinterpret_cast<SetContext>(
      reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
  if (set != nullptr) set(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4)));  // per monitor v2
}

// Every library loaded by a bare name from now on, by the program or by the system's own
// libraries on its behalf, comes from the system's folder only: never from the program's
// folder or the current one, where anybody who can write there could plant one. (The
// program's own engine is loaded by its full path, its dependencies from the system's
// folder.) Bound by name: a Windows 7 without its loader update has no such call.
void loadLibrariesFromTheSystemFolderOnly() {
  using SetDefaultDirectories = BOOL(WINAPI*)(DWORD);
  HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  if (kernel32 == nullptr) return;
  auto set = reinterpret_cast<SetDefaultDirectories>(
      reinterpret_cast<void*>(GetProcAddress(kernel32, "SetDefaultDllDirectories")));
  if (set != nullptr) set(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// Windows 11 lets a process that is covered, minimised or unseen keep a coarser timer than it
// asked for. A scene's frames and its sound must keep time behind other windows too, so the
// process asks for its timer requests to be honoured always. Bound by name: systems before
// Windows 8 have no such call, and before Windows 11 do not know the request; either way
// nothing changes.
void keepTimerResolutionWhenUnseen() {
  using SetInformation = BOOL(WINAPI*)(HANDLE, PROCESS_INFORMATION_CLASS, LPVOID, DWORD);
  HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  if (kernel32 == nullptr) return;
  auto set = reinterpret_cast<SetInformation>(
      reinterpret_cast<void*>(GetProcAddress(kernel32, "SetProcessInformation")));
  if (set == nullptr) return;
  PROCESS_POWER_THROTTLING_STATE state{};
  state.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
  state.ControlMask = PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION;
  state.StateMask = 0;  // the bit under control, and off: the requests are never ignored
  set(GetCurrentProcess(), ProcessPowerThrottling, &state, sizeof state);
}

}  // namespace

bool initialiseHost() {
  loadLibrariesFromTheSystemFolderOnly();
  becomeAwareOfEachMonitorsScale();
  keepTimerResolutionWhenUnseen();
  const std::string folder = runDirectory();
  if (!folder.empty()) SetCurrentDirectoryW(wideText(folder).c_str());
  return true;
}

bool hostHasDisplay() { return true; }

void onCloseSignals(void (*handler)()) {
  closeSignalHandler = handler;
  if (signalWindow == nullptr) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = signalWindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TibboCloseSignals";
    RegisterClassW(&windowClass);
    signalWindow = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                   nullptr, windowClass.hInstance, nullptr);
  }
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void endProcess(int code) { ExitProcess(static_cast<UINT>(code)); }

}  // namespace tibbo::platform
