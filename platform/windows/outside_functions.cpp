#include "platform/outside_functions.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/run_time_error.h"
#include "platform/windows/file_trust.h"
#include "platform/windows/wide_text.h"

namespace tibbo::platform {
namespace {

struct Libraries {
  std::mutex lock;
  // By where they were sought and the name the program asked for; "" is the program itself,
  // which is never freed.
  std::map<std::pair<LibraryPlace, std::string>, HMODULE> loaded;
  // The program's own libraries by name, and their bytes (recogniseOwnLibrary).
  std::map<std::string, ByteView> own;
};

Libraries& libraries() {
  static Libraries* all = new Libraries;  // outlives every static that might bind at its end
  return *all;
}

// A junk file or a missing dependency is a failed load and nothing more: no box asking
// the user about it.
HMODULE loadQuietly(const std::wstring& name, DWORD flags) {
  DWORD previous = 0;
  const bool quietened =
      SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous) != 0;
  const HMODULE module = LoadLibraryExW(name.c_str(), nullptr, flags);
  if (quietened) SetThreadErrorMode(previous, nullptr);
  return module;
}

class HeldFile {
 public:
  explicit HeldFile(HANDLE handle) : handle_(handle) {}
  ~HeldFile() {
    if (valid()) CloseHandle(handle_);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// Whether the open file holds exactly `bytes`.
bool holdsExactly(HANDLE file, ByteView bytes) {
  LARGE_INTEGER size{};
  if (bytes.empty() || GetFileSizeEx(file, &size) == 0 ||
      static_cast<std::uint64_t>(size.QuadPart) != bytes.size())
    return false;
  std::vector<std::uint8_t> chunk(1 << 16);
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    const auto step = static_cast<DWORD>(std::min(chunk.size(), bytes.size() - done));
    if (ReadFile(file, chunk.data(), step, &got, nullptr) == 0 || got == 0 ||
        !std::equal(chunk.begin(), chunk.begin() + got, bytes.begin() + done))
      return false;
    done += got;
  }
  return true;
}

// The library file at `path`, and nothing the search path would find instead: the path is
// made absolute, and the library's dependencies are looked for in its own folder and the
// system's. What is not a file (a folder, a device) is refused before the loader sees it.
// The file is held open, sharing only reading, from its judgement until it is loaded, so
// nobody can write, rename or replace it in between (and once loaded, it cannot be
// written): it is loaded if it is `own` byte for byte, or if only trusted accounts could
// have changed it.
HMODULE loadLibraryFile(const std::string& path, ByteView own = {}) {
  const std::wstring name = widePath(path);
  if (name.empty()) return nullptr;
  const std::wstring full = fullPath(name);
  if (full.empty()) return nullptr;
  const DWORD attributes = GetFileAttributesW(full.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || full.starts_with(L"\\\\.\\") ||
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
    return nullptr;
  const HeldFile held(CreateFileW(full.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN |
                                      SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                                  nullptr));
  if (!held.valid() || GetFileType(held.get()) != FILE_TYPE_DISK ||
      (!holdsExactly(held.get(), own) && !onlyTrustedAccountsCanChange(held.get())))
    return nullptr;
  return loadQuietly(full, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

HMODULE openLibrary(const std::string& name, LibraryPlace place, ByteView own) {
  if (name.empty()) return GetModuleHandleW(nullptr);
  if (name.find_first_of("/\\") != std::string::npos) return loadLibraryFile(name);
  if (place == LibraryPlace::system) {
    const std::wstring wide = wideText(name);
    return wide.empty() ? nullptr : loadQuietly(wide, LOAD_LIBRARY_SEARCH_SYSTEM32);
  }
  const std::string folder = runDirectory();
  return folder.empty() ? nullptr : loadLibraryFile(folder + "\\" + name, own);
}

HMODULE loadLibrary(const std::string& name, LibraryPlace place) {
  Libraries& all = libraries();
  std::lock_guard<std::mutex> hold(all.lock);
  const auto key = std::make_pair(place, name);
  if (auto found = all.loaded.find(key); found != all.loaded.end()) return found->second;
  const auto own = all.own.find(name);
  const HMODULE module = openLibrary(name, place, own == all.own.end() ? ByteView{} : own->second);
  if (module != nullptr) all.loaded.emplace(key, module);
  return module;
}

}  // namespace

BindResult tryBindOutsideFunction(const char* library, const char* function, LibraryPlace place) {
  const std::string libraryName = library ? library : "";
  const HMODULE module = loadLibrary(libraryName, place);
  void* bound = module != nullptr && function != nullptr
                    ? reinterpret_cast<void*>(GetProcAddress(module, function))
                    : nullptr;
  if (bound == nullptr)
    return {nullptr, missingFunctionMessage(libraryName, function ? function : "")};
  return {bound, {}};
}

void recogniseOwnLibrary(const char* library, ByteView bytes) {
  Libraries& all = libraries();
  std::lock_guard<std::mutex> hold(all.lock);
  all.own[library ? library : ""] = bytes;
}

void unloadOutsideLibraries() {
  Libraries& all = libraries();
  std::lock_guard<std::mutex> hold(all.lock);
  for (auto& [key, module] : std::exchange(all.loaded, {}))
    if (!key.second.empty()) FreeLibrary(module);
}

}  // namespace tibbo::platform
