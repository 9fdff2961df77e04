#include "platform/outside_functions.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <utility>

#include "platform/files.h"
#include "platform/run_time_error.h"

namespace tibbo::platform {
namespace {

// Library handles by where they were sought and the name the program asked for; "" is the
// program itself.
std::map<std::pair<LibraryPlace, std::string>, void*>& loadedLibraries() {
  static std::map<std::pair<LibraryPlace, std::string>, void*> libraries;
  return libraries;
}

// A library file that others could have changed is not code we run: one that its group or
// anybody can write, or that belongs to another ordinary user (neither root nor us). A
// program folder shared between users would otherwise let one of them plant code in
// everybody's pet.
bool onlyItsOwnerCouldHaveChanged(const struct stat& file) {
  return S_ISREG(file.st_mode) && (file.st_mode & (S_IWGRP | S_IWOTH)) == 0 &&
         (file.st_uid == 0 || file.st_uid == ::geteuid());
}

// Loads the library file at `path` if only its owner could have changed it. The file is
// judged and loaded through one descriptor, so it cannot be swapped in between.
void* loadLibraryFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat file {};
  void* handle = nullptr;
  if (::fstat(fd, &file) == 0 && onlyItsOwnerCouldHaveChanged(file))
    handle = ::dlopen(("/proc/self/fd/" + std::to_string(fd)).c_str(), RTLD_NOW | RTLD_LOCAL);
  ::close(fd);
  return handle;
}

void* openLibrary(const std::string& name, LibraryPlace place) {
  if (name.empty()) return ::dlopen(nullptr, RTLD_NOW);
  if (name.find('/') != std::string::npos) return loadLibraryFile(name);
  if (place == LibraryPlace::system) return ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  const std::string folder = runDirectory();
  return folder.empty() ? nullptr : loadLibraryFile(folder + "/" + name);
}

void* loadLibrary(const std::string& name, LibraryPlace place) {
  auto& libraries = loadedLibraries();
  const auto key = std::make_pair(place, name);
  if (auto found = libraries.find(key); found != libraries.end()) return found->second;
  void* handle = openLibrary(name, place);
  if (handle != nullptr) libraries.emplace(key, handle);
  return handle;
}

}  // namespace

BindResult tryBindOutsideFunction(const char* library, const char* function, LibraryPlace place) {
  const std::string libraryName = library ? library : "";
  void* handle = loadLibrary(libraryName, place);
  void* bound = handle ? ::dlsym(handle, function) : nullptr;
  if (bound == nullptr) return {nullptr, missingFunctionMessage(libraryName, function)};
  return {bound, {}};
}

// A file mapped into the program can still be written by whoever may write it, so even the
// program's own bytes are loaded only under the owner rule above.
void recogniseOwnLibrary(const char*, ByteView) {}

void unloadOutsideLibraries() {
  for (auto& [name, handle] : std::exchange(loadedLibraries(), {})) ::dlclose(handle);
}

}  // namespace tibbo::platform
