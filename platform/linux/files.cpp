#include "platform/files.h"

#include <fcntl.h>
#include <linux/limits.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <utility>

namespace tibbo::platform {
namespace {

constexpr const char* dosAttributeName = "user.DOSATTRIB";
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
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// The attribute's text form, as Samba and Wine write it: "0x2" for hidden.
std::string dosAttributeText(std::uint32_t dosFlags) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%" PRIx32, dosFlags);
  return text;
}

void setDosAttribute(const std::string& path, std::uint32_t dosFlags) {
  if (dosFlags == 0) {
    ::removexattr(path.c_str(), dosAttributeName);
    return;
  }
  const std::string text = dosAttributeText(dosFlags);
  ::setxattr(path.c_str(), dosAttributeName, text.data(), text.size(), 0);
}

// The attributes of a file just written, through its descriptor.
void setNewFileAttributes(int fd, std::uint32_t flags) {
  flags &= settableAttributes;
  if (const std::uint32_t dosFlags = flags & ~readOnlyAttribute; dosFlags != 0) {
    const std::string text = dosAttributeText(dosFlags);
    ::fsetxattr(fd, dosAttributeName, text.data(), text.size(), 0);
  }
  struct stat info {};
  if ((flags & readOnlyAttribute) != 0 && ::fstat(fd, &info) == 0)
    ::fchmod(fd, info.st_mode & 07777 & ~(S_IWUSR | S_IWGRP | S_IWOTH));
}

bool writeAll(int fd, ByteView bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// The bytes, their attributes, and all of it on the disk before the file takes a name.
bool fillNewFile(int fd, ByteView bytes, std::uint32_t attributes) {
  if (!writeAll(fd, bytes)) return false;
  setNewFileAttributes(fd, attributes);
  return ::fsync(fd) == 0;
}

// The path's folder with its final slash (empty for a bare name), and the name after it.
std::pair<std::string, std::string> folderAndName(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return {path.substr(0, nameStart), path.substr(nameStart)};
}

enum class Staged { written, failed, unsupported };

// A file without a name (O_TMPFILE), linked to the name only if the name is free.
Staged writeNewUnnamedFile(const std::string& path, ByteView bytes, std::uint32_t attributes) {
  const std::string folder = folderAndName(path).first;
  FileDescriptor file(
      ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644));
  if (file.get() < 0) {
    // Older kernels answer EISDIR, file systems without such files EOPNOTSUPP.
    return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? Staged::unsupported
                                                                     : Staged::failed;
  }
  if (!fillNewFile(file.get(), bytes, attributes)) return Staged::failed;
  const std::string self = "/proc/self/fd/" + std::to_string(file.get());
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
    return Staged::written;
  return errno == EEXIST ? Staged::failed : Staged::unsupported;  // without /proc: named
}

// A new file under a temporary name beside `path`, open for writing, and that name; the
// descriptor is -1 when none could be made.
std::pair<std::string, int> createTemporaryBeside(const std::string& path) {
  const auto [folder, name] = folderAndName(path);
  std::random_device entropy;
  for (int attempt = 0; attempt < 8; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(entropy()));
    std::string temporary = folder;
    temporary.append(".").append(name).append(suffix);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) return {std::move(temporary), fd};
    if (errno != EEXIST) break;
  }
  return {{}, -1};
}

// A temporary name beside the final one, renamed to it only if it is free.
bool writeNewNamedFile(const std::string& path, ByteView bytes, std::uint32_t attributes) {
  auto [temporary, fd] = createTemporaryBeside(path);
  if (fd < 0) return false;
  FileDescriptor file(fd);
  bool named = fillNewFile(file.get(), bytes, attributes) && ::close(file.release()) == 0;
  if (named) {
    named = ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0;
    // File systems that cannot rename without replacing can still link without replacing.
    if (!named && (errno == EINVAL || errno == ENOSYS))
      named = ::link(temporary.c_str(), path.c_str()) == 0;
  }
  ::unlink(temporary.c_str());  // gone already after a rename
  return named;
}

void setWritable(const std::string& path, bool writable) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return;
  mode_t mode = info.st_mode & 07777;
  mode = writable ? (mode | S_IWUSR) : (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
  ::chmod(path.c_str(), mode);
}

// Longer paths than this cannot be opened by name; the kernel does not even tell them.
constexpr std::size_t longestPath = PATH_MAX;
// As many links as the kernel follows in one path.
constexpr int mostLinksFollowed = 40;

std::string joinedFolderPath(int folder) { return "/proc/self/fd/" + std::to_string(folder); }

// The folder of `path` opened as a place to look up names in, and the name after it.
std::pair<int, std::string> openFolderOf(int base, const std::string& path) {
  const auto [folder, name] = folderAndName(path);
  const int fd =
      ::openat(base, folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return {fd, name};
}

// The program's folder when its path is too long to be told: the name it was started by
// (as the kernel was given it, links and all) is followed link by link from folder
// descriptors, and the file found must be the running program itself. The folder stays
// open for the life of the process and is named through its descriptor, which reaches it
// at any depth.
std::string findDeepRunDirectory() {
  const auto* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
  struct stat program {};
  if (started == nullptr || *started == '\0' || ::stat("/proc/self/exe", &program) != 0) return {};
  auto [folder, name] = openFolderOf(AT_FDCWD, started);
  for (int links = 0; folder >= 0 && links <= mostLinksFollowed; ++links) {
    struct stat found {};
    if (::fstatat(folder, name.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0) break;
    if (!S_ISLNK(found.st_mode)) {
      if (found.st_dev != program.st_dev || found.st_ino != program.st_ino) break;
      return joinedFolderPath(folder);
    }
    std::string target(longestPath, '\0');
    const ssize_t length = ::readlinkat(folder, name.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) break;
    target.resize(static_cast<std::size_t>(length));
    auto [next, nextName] = openFolderOf(folder, target);
    ::close(folder);
    folder = next;
    name = std::move(nextName);
  }
  if (folder >= 0) ::close(folder);
  return {};
}

std::string findRunDirectory() {
  std::string path(longestPath, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
    return errno == ENAMETOOLONG || length > 0 ? findDeepRunDirectory() : std::string();
  path.resize(static_cast<std::size_t>(length));
  const std::size_t slash = path.rfind('/');  // the kernel's paths are absolute
  path.resize(slash == 0 ? 1 : slash);        // a program in / keeps its slash
  return path;
}

}  // namespace

std::string runDirectory() {
  // Found once, before anything changes the current folder (a relative start path is
  // relative to the folder the program was started in).
  static const std::string folder = findRunDirectory();
  return folder;
}

bool fileExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

bool writeNewFile(const std::string& path, ByteView bytes, std::uint32_t attributes,
                  NewFileStaging staging) {
  if (path.empty()) return false;
  if (staging == NewFileStaging::unnamedFile) {
    const Staged staged = writeNewUnnamedFile(path, bytes, attributes);
    if (staged != Staged::unsupported) return staged == Staged::written;
  }
  return writeNewNamedFile(path, bytes, attributes);
}

bool replaceFile(const std::string& path, ByteView bytes, std::uint32_t attributes) {
  if (path.empty()) return false;
  auto [temporary, fd] = createTemporaryBeside(path);
  if (fd < 0) return false;
  FileDescriptor file(fd);
  // rename() replaces a file or a link in one step, and refuses to replace a folder.
  const bool replaced = fillNewFile(file.get(), bytes, attributes) &&
                        ::close(file.release()) == 0 &&
                        ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!replaced) ::unlink(temporary.c_str());
  return replaced;
}

void setFileAttributes(const std::string& path, std::uint32_t flags) {
  flags &= settableAttributes;
  const bool readOnly = (flags & readOnlyAttribute) != 0;
  // Extended attributes need write access to the file, so they are written while it is
  // still writable: before making it read-only, after making it writable.
  if (!readOnly) setWritable(path, true);
  setDosAttribute(path, flags & ~readOnlyAttribute);
  if (readOnly) setWritable(path, false);
}

std::uint32_t fileAttributes(const std::string& path) {
  std::uint32_t flags = 0;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    flags |= readOnlyAttribute;
  char text[32] = {};
  const ssize_t length = ::getxattr(path.c_str(), dosAttributeName, text, sizeof text - 1);
  if (length > 0) flags |= static_cast<std::uint32_t>(std::strtoul(text, nullptr, 16));
  return flags;
}

namespace {

FileRead failedRead(ReadFailure failure, int systemError = 0) {
  FileRead read;
  read.failure = failure;
  read.systemError = systemError;
  return read;
}

// Why stat() or open() could not reach the file.
FileRead unreachable(int systemError) {
  switch (systemError) {
    case ENOENT:
    case ENOTDIR:
      return failedRead(ReadFailure::missing, systemError);
    case EACCES:
    case EPERM:
      return failedRead(ReadFailure::notPermitted, systemError);
    case ENAMETOOLONG:
      return failedRead(ReadFailure::noName, systemError);
    default:
      return failedRead(ReadFailure::readError, systemError);
  }
}

ReadFailure notRegular(mode_t mode) {
  return S_ISDIR(mode) ? ReadFailure::folder : ReadFailure::notAFile;
}

}  // namespace

FileRead readFile(const std::string& path, std::uint64_t maxBytes) {
  maxBytes = std::min(maxBytes, maxReadableFileBytes);
  if (path.empty()) return failedRead(ReadFailure::noName);
  // Opening a FIFO waits for a writer, and opening some devices does things; what is not a
  // regular file is refused before it is opened. The open itself must not block either,
  // should the name be swapped in between; its descriptor is checked again.
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) return unreachable(errno);
  if (!S_ISREG(named.st_mode)) return failedRead(notRegular(named.st_mode));
  if (static_cast<std::uint64_t>(named.st_size) > maxBytes)
    return failedRead(ReadFailure::tooLarge);
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.get() < 0) return unreachable(errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return failedRead(ReadFailure::readError, errno);
  if (!S_ISREG(info.st_mode)) return failedRead(ReadFailure::changedWhileOpened);
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return failedRead(ReadFailure::tooLarge);
  FileRead read;
  try {
    read.bytes.resize(static_cast<std::size_t>(info.st_size));
  } catch (const std::bad_alloc&) {
    return failedRead(ReadFailure::noMemory);
  }
  std::size_t done = 0;
  while (done < read.bytes.size()) {
    const ssize_t n = ::read(file.get(), read.bytes.data() + done, read.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failedRead(ReadFailure::readError, errno);
    if (n == 0) break;  // the file shrank while we read it
    done += static_cast<std::size_t>(n);
  }
  read.bytes.resize(done);
  const auto nanoseconds = [](const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
  };
  read.version = {info.st_dev, info.st_ino, static_cast<std::uint64_t>(info.st_size),
                  nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
  return read;
}

}  // namespace tibbo::platform
