// Preloaded into a pet by the pacing benches: notes, from inside the process, the
// CLOCK_MONOTONIC time at which each file under animations/ or sounds/ is opened, one line
// "<seconds> blink/cat_blink0000.jpg" or "<seconds> sounds/angry.wav" per open, to the file named
// by TIBBO_OPEN_TIMES. Watching the opens from another process adds that process's own scheduling
// delays to every gap. Main-loop timeouts being added are noted too, as "<seconds> timeout 300"
// (the sound-sync timer's arming, where a cue's delay starts).
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

int logFile = -2;  // -2 until the first open, -1 when there is nowhere to write

// Names as the bench's outside watcher gives them: a frame by its action folder, a sound
// with sounds/ in front.
const char* watchedTail(const char* path) {
  if (const char* at = std::strstr(path, "/animations/")) return at + std::strlen("/animations/");
  if (const char* at = std::strstr(path, "/sounds/")) return at + 1;
  return nullptr;
}

void noteLine(const char* text) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (logFile == -2) {
    const char* name = std::getenv("TIBBO_OPEN_TIMES");
    using OpenFn = int (*)(const char*, int, ...);
    auto realOpen = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, "open"));
    logFile =
        name != nullptr ? realOpen(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
  }
  if (logFile < 0) return;
  char line[512];
  const int length = std::snprintf(line, sizeof line, "%lld.%09ld %s\n",
                                   static_cast<long long>(now.tv_sec), now.tv_nsec, text);
  if (length > 0 && static_cast<std::size_t>(length) < sizeof line) {
    [[maybe_unused]] auto written = write(logFile, line, static_cast<std::size_t>(length));
  }
}

void note(const char* path) {
  const char* tail = path != nullptr ? watchedTail(path) : nullptr;
  if (tail != nullptr) noteLine(tail);
}

template <typename Fn>
Fn next(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

mode_t modeArgument(int flags, va_list arguments) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

// The names of libc's own declarations are reserved ones; ours differ on purpose.
extern "C" {

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeArgument(flags, arguments);
  va_end(arguments);
  note(path);
  static auto real = next<int (*)(const char*, int, ...)>("open");
  return real(path, flags, mode);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeArgument(flags, arguments);
  va_end(arguments);
  note(path);
  static auto real = next<int (*)(const char*, int, ...)>("open64");
  return real(path, flags, mode);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
int openat(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeArgument(flags, arguments);
  va_end(arguments);
  note(path);
  static auto real = next<int (*)(int, const char*, int, ...)>("openat");
  return real(folder, path, flags, mode);
}

// GLib's, declared without its headers: guint g_timeout_add(guint, GSourceFunc, gpointer).
unsigned g_timeout_add(unsigned interval, int (*function)(void*), void* data) {
  char text[32];
  std::snprintf(text, sizeof text, "timeout %u", interval);
  noteLine(text);
  static auto real = next<unsigned (*)(unsigned, int (*)(void*), void*)>("g_timeout_add");
  return real(interval, function, data);
}

}  // extern "C"
