#include "platform/user_settings.h"

#include <windows.h>
// After windows.h, whose declarations they use.
#include <knownfolders.h>
#include <shlobj.h>

#include <string_view>

#include "platform/windows/program_file.h"
#include "platform/windows/wide_text.h"

namespace tibbo::platform {
namespace {

constexpr const wchar_t* runKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Where Explorer's list of startup programs (Task Manager's Startup tab, Settings' Startup
// page) notes the ones the user turned off: a binary value named as the Run value, whose
// first byte is odd while it is turned off. Not documented; read so that the check shows
// what the system will do.
constexpr const wchar_t* startupApprovedKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
constexpr const wchar_t* runValueName = L"Tibbo";

bool isFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool turnedOffByTheUser() {
  BYTE state[16] = {};
  DWORD size = sizeof state;
  return RegGetValueW(HKEY_CURRENT_USER, startupApprovedKey, runValueName, RRF_RT_REG_BINARY,
                      nullptr, state, &size) == ERROR_SUCCESS &&
         size > 0 && (state[0] & 1) != 0;
}

}  // namespace

std::string settingsFilePath() {
  PWSTR folder = nullptr;
  std::string path;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder)) &&
      folder != nullptr && folder[0] != L'\0')
    path = narrowText(folder);
  CoTaskMemFree(folder);  // also after a failure, as the call's contract asks
  return path.empty() ? path : path + "\\Tibbo\\settings.ini";
}

bool makeFolders(const std::string& path) {
  const std::wstring wide = widePath(path);
  if (wide.empty()) return false;
  if (isFolder(wide)) return true;
  const std::size_t separator = path.find_last_of("\\/");
  // Up to the drive ("C:") or the share, which are there or never will be.
  if (separator != std::string::npos && separator > 0 && path[separator - 1] != ':' &&
      path[separator - 1] != '\\' && !makeFolders(path.substr(0, separator)))
    return false;
  // The folder takes its parent's access list: in the profile, the user's alone.
  return (CreateDirectoryW(wide.c_str(), nullptr) != 0 || GetLastError() == ERROR_ALREADY_EXISTS) &&
         isFolder(wide);
}

std::string programPath() {
  const std::wstring path = programFile();
  return path.empty() ? std::string() : narrowText(path);
}

bool startsWithDesktop() {
  wchar_t command[4] = {};
  DWORD size = sizeof command;
  // Only its presence counts: ERROR_MORE_DATA says there is a longer command.
  const LSTATUS status =
      RegGetValueW(HKEY_CURRENT_USER, runKey, runValueName,
                   RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, command, &size);
  const bool listed = (status == ERROR_SUCCESS && command[0] != L'\0') || status == ERROR_MORE_DATA;
  return listed && !turnedOffByTheUser();
}

bool setStartWithDesktop(bool start) {
  if (!start) {
    const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, runKey, runValueName);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
  }
  const std::string program = programPath();
  if (program.empty()) return false;
  // Quoted, so that a path with spaces is not read as a shorter program and its arguments.
  const std::wstring command = L"\"" + wideText(program) + L"\"";
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, runKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  const LSTATUS status =
      RegSetValueExW(key, runValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                     static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return false;
  // A note that the user had turned it off would keep it off: checking it again turns it on.
  RegDeleteKeyValueW(HKEY_CURRENT_USER, startupApprovedKey, runValueName);
  return startsWithDesktop();
}

}  // namespace tibbo::platform
