#pragma once
// Functions of outside libraries, bound by name at their first call and kept.
#include <string>

#include "common/bytes.h"

namespace tibbo::platform {

struct BindResult {
  void* function = nullptr;  // null when binding failed
  std::string error;         // the run-time error's message when it failed
};

// Where a library named without a folder is looked for.
enum class LibraryPlace {
  // Beside the program, and nowhere else: the program's own libraries. A file there that is
  // refused (see below) is final; the system's search is never asked instead, because an
  // empty element in LD_LIBRARY_PATH, or ".", would find the very file that was refused.
  programFolder,
  // The system's libraries, by soname, through the dynamic loader's search.
  system,
};

// Finds `function` in `library`. A null or empty library means the program itself and what
// it has loaded; a library with a slash in its name is that file. A library file is loaded
// only if only its owner could have changed it, and through the descriptor it was judged
// by (Windows: while a handle that lets nobody write or replace it is held, if it belongs to
// the user, the administrators or the system and its access list lets no other account
// change it). Libraries stay loaded once found; a failed search is tried again at the next call.
BindResult tryBindOutsideFunction(const char* library, const char* function,
                                  LibraryPlace place = LibraryPlace::programFolder);

// Tells the program's own library by its bytes, which must outlast the program: a file of
// exactly these bytes beside the program, under this name, is the program's own. On Windows
// it is loaded whoever else could change it (a drive that keeps no access lists, a folder
// whose inherited list lets others write), because it is compared and loaded while it is
// held open against writing and replacing, and a loaded library cannot be written. On Linux
// a mapped file can still change under the program, so the owner rule holds for every file.
void recogniseOwnLibrary(const char* library, ByteView bytes);

// As above; a failure is the host's run-time error, which ends the program.
void* bindOutsideFunction(const char* library, const char* function,
                          LibraryPlace place = LibraryPlace::programFolder);

// Unloads every library that binding loaded. Called once, as the program ends.
void unloadOutsideLibraries();

template <typename Signature>
class OutsideFunction;

// A callable that binds itself on first use, e.g.
//   OutsideFunction<int(int)> twice{"example.dll", "twice"};
template <typename Result, typename... Args>
class OutsideFunction<Result(Args...)> {
 public:
  constexpr OutsideFunction(const char* library, const char* name,
                            LibraryPlace place = LibraryPlace::programFolder)
      : library_(library), name_(name), place_(place) {}

  Result operator()(Args... args) {
    if (function_ == nullptr)
      function_ =
          reinterpret_cast<Result (*)(Args...)>(bindOutsideFunction(library_, name_, place_));
    return function_(args...);
  }

 private:
  const char* library_;
  const char* name_;
  LibraryPlace place_;
  Result (*function_)(Args...) = nullptr;
};

}  // namespace tibbo::platform
