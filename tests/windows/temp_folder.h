#pragma once
// A folder of the test's own under Windows' temporary folder, removed with everything in it
// (read-only files and paths past MAX_PATH too). Paths are UTF-8, as the program's are.
#include <windows.h>

#include <random>
#include <set>
#include <string>

#include "common/bytes.h"
#include "platform/windows/wide_text.h"

namespace tibbo::testing {

using platform::narrowText;
using platform::widePath;

// Removes a file or a folder and everything in it; what cannot be removed stays.
inline void removeAll(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    DeleteFileW(path.c_str());
    return;
  }
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") removeAll(path + L"\\" + name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW(path.c_str());
}

class TempFolder {
 public:
  TempFolder() {
    wchar_t temporary[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
    std::wstring base(temporary, length);
    if (!base.empty() && base.back() == L'\\') base.pop_back();
    std::random_device entropy;
    for (int attempt = 0; attempt < 8 && path_.empty(); ++attempt) {
      const std::wstring candidate = base + L"\\tibbo-test-" + std::to_wstring(entropy());
      if (CreateDirectoryW(candidate.c_str(), nullptr)) path_ = narrowText(candidate);
    }
  }
  ~TempFolder() {
    if (!path_.empty()) removeAll(L"\\\\?\\" + platform::wideText(path_));
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

  // The names in the folder, hidden ones too.
  std::set<std::string> names() const { return namesIn(path_); }

  static std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((widePath(folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.insert(narrowText(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
  }

 private:
  std::string path_;
};

// Creates or truncates the file and writes the bytes. False on any failure.
inline bool writeFile(const std::string& path, const Bytes& bytes) {
  const HANDLE file = CreateFileW(widePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool whole =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0 &&
      written == bytes.size();
  return CloseHandle(file) != 0 && whole;
}

inline bool makeFolder(const std::string& path) {
  return CreateDirectoryW(widePath(path).c_str(), nullptr) != 0;
}

}  // namespace tibbo::testing
