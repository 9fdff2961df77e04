#pragma once
// The running program's own file, as the system names it.
#include <windows.h>

#include <string>

namespace tibbo::platform {

// The whole path of the running executable; empty if the system cannot give it.
inline std::wstring programFile() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    if (path.size() >= 32768) return {};  // longer than any Windows path
    path.resize(path.size() * 2);         // cut short: the buffer was full
  }
}

}  // namespace tibbo::platform
