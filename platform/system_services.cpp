/*
 * Provides the program's file, clock and random-number services on POSIX systems. Files are read
 * and written through raw descriptors, and FileDescriptor closes them on every return. Read-only
 * is kept in the write permission bits, and the other DOS flags are kept as hexadecimal text in an
 * extended attribute. fileAttributes reads both back together. The random numbers share one state:
 * seedRandom or seedRandomAt sets it from a tick plus a counter that each seeding advances, and
 * randomNumber draws 15 bits from it per call.
 */
#include "platform/system_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace tibbo::platform {
namespace {

// The attribute holds the DOS flags other than read-only, as hexadecimal text written by
// setDosAttribute and parsed by fileAttributes.
constexpr const char* dosAttributeName = "user.DOSATTRIB";
// Only these bits are ever stored; setFileAttributes drops every other bit before writing
// anything.
constexpr std::uint32_t settableAttributes =
    readOnlyAttribute | hiddenAttribute | systemAttribute | archiveAttribute;

// Closes a descriptor on every path out of a function.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Hands the descriptor out and leaves -1, so the destructor does not close it a second time.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

void setDosAttribute(const std::string& path, std::uint32_t dosFlags) {
  // No flags removes the attribute rather than storing zero, so fileAttributes then adds nothing;
  // failures of removexattr and setxattr are ignored.
  if (dosFlags == 0) {
    ::removexattr(path.c_str(), dosAttributeName);
    return;
  }
  char text[16];
  // The longest text, "0xffffffff", is 10 characters plus the terminator and fits in 16 bytes; the
  // length excludes the terminator, so the attribute stores no NUL.
  const int length = std::snprintf(text, sizeof text, "0x%" PRIx32, dosFlags);
  ::setxattr(path.c_str(), dosAttributeName, text, static_cast<std::size_t>(length), 0);
}

void setWritable(const std::string& path, bool writable) {
  struct stat info {};
  // A path that cannot be stat'ed is left untouched.
  if (::stat(path.c_str(), &info) != 0) return;
  // Keeps the permission bits, including setuid, setgid and sticky, and changes only write access:
  // writable adds just the owner's bit, read-only clears all three.
  mode_t mode = info.st_mode & 07777;
  mode = writable ? (mode | S_IWUSR) : (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
  ::chmod(path.c_str(), mode);
}

// The classic portable generator of the C library's documentation: 15 bits per draw.
std::uint32_t randomState = 1;
// Added to every seed and advanced by each seeding, so two seedings at the same tick give
// different states.
std::uint32_t seedCounter = 0;

int nextRandom15() {
  randomState = randomState * 1103515245u + 12345u;
  // Bits 16 to 30 of the state, which is a value from 0 to 32767; the multiply above wraps modulo
  // 2^32 because the state is unsigned.
  return static_cast<int>((randomState / 65536u) % 32768u);
}

}  // namespace

std::string runDirectory() {
  std::string path(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  // readlink does not terminate the text, so the length it returns sizes the string.
  if (length <= 0) return ".";
  path.resize(static_cast<std::size_t>(length));
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // "/usr/bin/tibbo" is cut at its last slash and gives "/usr/bin".
  path.resize(slash);
  return path;
}

bool fileExists(const std::string& path) {
  struct stat info {};
  // lstat does not follow a final symbolic link, so a link counts as existing even when its target
  // is gone; an empty path is false without a system call.
  return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

bool writeFile(const std::string& path, const Bytes& bytes) {
  // Creates the file with mode 0644 before the umask, or truncates an existing one.
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (file.get() < 0) return false;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(file.get(), bytes.data() + written, bytes.size() - written);
    // An interrupted write is retried; a write of 0 bytes counts as failure so the loop cannot
    // spin.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  // Closing here reports an error that only shows up at close; early returns leave the closing to
  // the destructor, unchecked.
  return ::close(file.release()) == 0;
}

void setFileAttributes(const std::string& path, std::uint32_t flags) {
  flags &= settableAttributes;
  const bool readOnly = (flags & readOnlyAttribute) != 0;
  // Extended attributes need write access to the file, so they are written while it is
  // still writable: before making it read-only, after making it writable.
  if (!readOnly) setWritable(path, true);
  // The read-only bit is never written to the attribute, so flags holding only read-only remove
  // the attribute.
  setDosAttribute(path, flags & ~readOnlyAttribute);
  if (readOnly) setWritable(path, false);
}

std::uint32_t fileAttributes(const std::string& path) {
  std::uint32_t flags = 0;
  struct stat info {};
  // Read-only means that nobody, whether owner, group or others, has a write bit.
  if (::stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    flags |= readOnlyAttribute;
  // One byte is kept back and the buffer starts zeroed, so strtoul always sees terminated text.
  char text[32] = {};
  const ssize_t length = ::getxattr(path.c_str(), dosAttributeName, text, sizeof text - 1);
  // The parsed bits are taken as they stand and are not masked by settableAttributes; text that
  // does not parse gives 0.
  if (length > 0) flags |= static_cast<std::uint32_t>(std::strtoul(text, nullptr, 16));
  return flags;
}

Bytes readFile(const std::string& path, std::uint64_t maxBytes) {
  // A file larger than the cap gives empty bytes, just like a missing file.
  maxBytes = std::min(maxBytes, maxReadableFileBytes);
  // Opening a FIFO waits for a writer, and opening some devices does things; what is not a
  // regular file is refused before it is opened. The open itself must not block either,
  // should the name be swapped in between; its descriptor is checked again.
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
      static_cast<std::uint64_t>(named.st_size) > maxBytes)
    return {};
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat info {};
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  // The size is checked again on the open descriptor, because the file may have changed since the
  // stat by name.
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return {};
  Bytes bytes(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(file.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {};
    if (n == 0) break;  // the file shrank while we read it
    done += static_cast<std::size_t>(n);
  }
  // Trims to what was read if the file shrank; anything it gained past the fstat size is not read.
  bytes.resize(done);
  return bytes;
}

std::string numberToText(int value) {
  char text[16];
  // 16 bytes hold the longest int, "-2147483648", which is 11 characters plus the terminator.
  std::snprintf(text, sizeof text, "%d", value);
  return text;
}

std::string numberToText(double value) {
  char text[40];
  // 13 significant digits with no trailing zeros: 0.5 gives "0.5", 1e20 gives "1e+20".
  std::snprintf(text, sizeof text, "%.13g", value);
  return text;
}

std::string joinTexts(std::string_view first, std::string_view second) {
  std::string joined;
  // Reserving first means one allocation for the joined text.
  joined.reserve(first.size() + second.size());
  joined.append(first).append(second);
  return joined;
}

Bytes intToBytes(std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  // Least significant byte first: -2 is 0xFFFFFFFE and gives FE FF FF FF.
  return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
          static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
}

std::uint32_t tickCount() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                  static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  // Monotonic milliseconds cut to 32 bits, so the count wraps to 0 roughly every 49.7 days.
  return static_cast<std::uint32_t>(ms);
}

void seedRandom() { seedRandomAt(tickCount()); }

std::uint32_t seedRandomAt(std::uint32_t tick) {
  // Tick 1000 with counter 0 gives state 1000 and moves the counter by 1000 % 256 + 100 = 332; a
  // second seeding at tick 1000 then gives 1332.
  randomState = tick + seedCounter;
  seedCounter += (randomState % 256u) + 100u;
  return randomState;
}

int randomNumber(int lo, int hi) {
  // Negative bounds become 0 and reversed bounds are swapped, so (3, 1) draws from 1 to 3
  // inclusive.
  lo = std::max(lo, 0);
  hi = std::max(hi, 0);
  if (lo > hi) std::swap(lo, hi);
  // Computed in 64 bits so that hi = INT_MAX and lo = 0 cannot overflow the span.
  const std::int64_t span = static_cast<std::int64_t>(hi) - lo + 1;
  return static_cast<int>(lo + nextRandom15() % span);
}

}  // namespace tibbo::platform
