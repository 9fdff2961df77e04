#include "platform/outside_functions.h"

#include <windows.h>

#include <map>
#include <mutex>
#include <utility>

#include "platform/files.h"
#include "platform/run_time_error.h"
#include "platform/windows/wide_text.h"

namespace tibbo::platform {
namespace {

struct Libraries {
  std::mutex lock;
  // By where they were sought and the name the program asked for; "" is the program itself,
  // which is never freed.
  std::map<std::pair<LibraryPlace, std::string>, HMODULE> loaded;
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

// The library file at `path`, and nothing the search path would find instead: the path is
// made absolute, and the library's own folder is where its dependencies are looked for.
// What is not a file (a folder, a device) is refused before the loader sees it.
HMODULE loadLibraryFile(const std::string& path) {
  const std::wstring name = widePath(path);
  if (name.empty()) return nullptr;
  const std::wstring full = fullPath(name);
  if (full.empty()) return nullptr;
  const DWORD attributes = GetFileAttributesW(full.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || full.starts_with(L"\\\\.\\") ||
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
    return nullptr;
  return loadQuietly(full, LOAD_WITH_ALTERED_SEARCH_PATH);
}

HMODULE openLibrary(const std::string& name, LibraryPlace place) {
  if (name.empty()) return GetModuleHandleW(nullptr);
  if (name.find_first_of("/\\") != std::string::npos) return loadLibraryFile(name);
  if (place == LibraryPlace::system) {
    const std::wstring wide = wideText(name);
    return wide.empty() ? nullptr : loadQuietly(wide, LOAD_LIBRARY_SEARCH_SYSTEM32);
  }
  const std::string folder = runDirectory();
  return folder.empty() ? nullptr : loadLibraryFile(folder + "\\" + name);
}

HMODULE loadLibrary(const std::string& name, LibraryPlace place) {
  Libraries& all = libraries();
  std::lock_guard<std::mutex> hold(all.lock);
  const auto key = std::make_pair(place, name);
  if (auto found = all.loaded.find(key); found != all.loaded.end()) return found->second;
  const HMODULE module = openLibrary(name, place);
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

void unloadOutsideLibraries() {
  Libraries& all = libraries();
  std::lock_guard<std::mutex> hold(all.lock);
  for (auto& [key, module] : std::exchange(all.loaded, {}))
    if (!key.second.empty()) FreeLibrary(module);
}

}  // namespace tibbo::platform
