#include "platform/files.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <random>
#include <utility>

#include "platform/windows/program_file.h"
#include "platform/windows/wide_text.h"

namespace tibbo::platform {
namespace {

constexpr std::uint32_t settableAttributes =
    readOnlyAttribute | hiddenAttribute | systemAttribute | archiveAttribute;

// Closes a handle on every path out of a function.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() { close(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool close() {
    const bool closed = !valid() || CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

// The most a single ReadFile or WriteFile is asked to move.
constexpr DWORD largestStep = 1u << 30;

bool writeAll(HANDLE file, ByteView bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const auto step =
        static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, largestStep));
    DWORD done = 0;
    if (WriteFile(file, bytes.data() + written, step, &done, nullptr) == 0 || done == 0)
      return false;
    written += done;
  }
  return true;
}

// The flags as SetFileAttributesW takes them: none at all is "normal".
DWORD attributeFlags(std::uint32_t flags) {
  flags &= settableAttributes;
  return flags == 0 ? FILE_ATTRIBUTE_NORMAL : flags;
}

// A name beside `path` that is free now, created (empty) and opened for writing; the
// handle is invalid when none could be made.
std::pair<std::wstring, HANDLE> createTemporaryBeside(const std::wstring& path) {
  std::random_device entropy;
  for (int attempt = 0; attempt < 8; ++attempt) {
    wchar_t suffix[16];
    std::swprintf(suffix, std::size(suffix), L".%08x~", static_cast<unsigned>(entropy()));
    std::wstring temporary = path + suffix;
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return {std::move(temporary), file};
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return {{}, INVALID_HANDLE_VALUE};
}

std::string findRunDirectory() {
  std::wstring path = programFile();
  const std::size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return {};
  path.resize(separator);
  return narrowText(path);
}

// 100 ns ticks since 1601 as nanoseconds since 1970, which an int64 holds until 2262.
std::int64_t unixNanoseconds(std::int64_t ticks) {
  constexpr std::int64_t ticksTo1970 = 116444736000000000;
  return (ticks - ticksTo1970) * 100;
}

std::int64_t ticksOf(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime);
}

// Whether Windows takes the name for a device: anything under "\\.\", and "NUL", "CON",
// "COM1", which older systems also take with a folder or an extension. Their full paths
// are short and say so without anything being opened.
bool namesADevice(const std::wstring& name) {
  constexpr std::wstring_view devices = L"\\\\.\\";
  if (name.starts_with(devices)) return true;
  wchar_t full[16];
  const DWORD length = GetFullPathNameW(name.c_str(), std::size(full), full, nullptr);
  return length < std::size(full) && std::wstring_view(full, length).starts_with(devices);
}

// The bytes written and flushed under a temporary name beside `path`, with the attributes,
// then moved to the name with `moveFlags`; the temporary file is gone on any failure.
bool writeBeside(const std::string& path, ByteView bytes, std::uint32_t attributes,
                 DWORD moveFlags) {
  const std::wstring name = widePath(path);
  if (name.empty()) return false;
  auto [temporary, handle] = createTemporaryBeside(name);
  FileHandle file(handle);
  if (!file.valid()) return false;
  bool named = writeAll(file.get(), bytes) && FlushFileBuffers(file.get()) != 0 && file.close() &&
               SetFileAttributesW(temporary.c_str(), attributeFlags(attributes)) != 0;
  if (named) named = MoveFileExW(temporary.c_str(), name.c_str(), moveFlags) != 0;
  if (!named) {
    file.close();
    // A read-only file cannot be deleted until it is writable again.
    SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(temporary.c_str());
  }
  return named;
}

}  // namespace

std::string runDirectory() {
  static const std::string folder = findRunDirectory();
  return folder;
}

bool fileExists(const std::string& path) {
  const std::wstring name = widePath(path);
  if (name.empty()) return false;
  if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  // A file that is open without sharing (a page file) hides its attributes but still shows
  // in its folder's listing. Wildcards would match other names, so they are not looked up.
  const DWORD error = GetLastError();
  if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) ||
      name.find_first_of(L"*?") != std::wstring::npos)
    return false;
  WIN32_FIND_DATAW found;
  const HANDLE search =
      FindFirstFileExW(name.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

// NewFileStaging is a Linux matter (a file without a name); on Windows the bytes always wait
// under a temporary name beside the final one.
bool writeNewFile(const std::string& path, ByteView bytes, std::uint32_t attributes,
                  NewFileStaging) {
  // Without MOVEFILE_REPLACE_EXISTING the name is taken only if nothing bears it.
  return writeBeside(path, bytes, attributes, MOVEFILE_WRITE_THROUGH);
}

bool replaceFile(const std::string& path, ByteView bytes, std::uint32_t attributes) {
  // A folder is never replaced: MoveFileExW refuses it as the target.
  return writeBeside(path, bytes, attributes, MOVEFILE_WRITE_THROUGH | MOVEFILE_REPLACE_EXISTING);
}

void setFileAttributes(const std::string& path, std::uint32_t flags) {
  const std::wstring name = widePath(path);
  if (!name.empty()) SetFileAttributesW(name.c_str(), attributeFlags(flags));
}

std::uint32_t fileAttributes(const std::string& path) {
  const std::wstring name = widePath(path);
  const DWORD flags = name.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(name.c_str());
  return flags == INVALID_FILE_ATTRIBUTES ? 0 : (flags & settableAttributes);
}

namespace {

FileRead failedRead(ReadFailure failure, DWORD systemError = 0) {
  FileRead read;
  read.failure = failure;
  read.systemError = static_cast<int>(systemError);
  return read;
}

// Why a name could not be looked at or opened.
FileRead unreachable(DWORD systemError) {
  switch (systemError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
      return failedRead(ReadFailure::missing, systemError);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return failedRead(ReadFailure::notPermitted, systemError);
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return failedRead(ReadFailure::noName, systemError);
    default:
      return failedRead(ReadFailure::readError, systemError);
  }
}

}  // namespace

FileRead readFile(const std::string& path, std::uint64_t maxBytes) {
  maxBytes = std::min(maxBytes, maxReadableFileBytes);
  const std::wstring name = widePath(path);
  if (name.empty()) return failedRead(ReadFailure::noName);
  if (namesADevice(name)) return failedRead(ReadFailure::notAFile);
  // Devices ("NUL", "CON", "COM1", "\\.\pipe\..."), folders and what is too large are
  // refused by their names before anything is opened: opening a device can do things, and
  // reading a console or a pipe waits.
  WIN32_FILE_ATTRIBUTE_DATA named;
  if (GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &named) == 0)
    return unreachable(GetLastError());
  if ((named.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return failedRead(ReadFailure::folder);
  if ((named.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0)
    return failedRead(ReadFailure::notAFile);
  if (((static_cast<std::uint64_t>(named.nFileSizeHigh) << 32) | named.nFileSizeLow) > maxBytes)
    return failedRead(ReadFailure::tooLarge);
  // The name may be swapped in between, so what was opened is checked again. Opening a
  // pipe does not wait (a busy one fails at once), and the identification level keeps a
  // pipe's server from acting as us.
  FileHandle file(CreateFileW(name.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN |
                                  SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                              nullptr));
  if (!file.valid()) return unreachable(GetLastError());
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return failedRead(ReadFailure::changedWhileOpened);
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(file.get(), &info) == 0)
    return failedRead(ReadFailure::readError, GetLastError());
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return failedRead(ReadFailure::changedWhileOpened);
  const std::uint64_t size =
      (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  if (size > maxBytes) return failedRead(ReadFailure::tooLarge);
  FileRead read;
  try {
    read.bytes.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return failedRead(ReadFailure::noMemory);
  }
  std::size_t done = 0;
  while (done < read.bytes.size()) {
    const auto step =
        static_cast<DWORD>(std::min<std::size_t>(read.bytes.size() - done, largestStep));
    DWORD got = 0;
    if (ReadFile(file.get(), read.bytes.data() + done, step, &got, nullptr) == 0)
      return failedRead(ReadFailure::readError, GetLastError());
    if (got == 0) break;  // the file shrank while we read it
    done += got;
  }
  read.bytes.resize(done);
  FILE_BASIC_INFO times;
  const std::int64_t changed =
      GetFileInformationByHandleEx(file.get(), FileBasicInfo, &times, sizeof times) != 0
          ? unixNanoseconds(times.ChangeTime.QuadPart)
          : 0;
  read.version = {info.dwVolumeSerialNumber,
                  (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                  size, unixNanoseconds(ticksOf(info.ftLastWriteTime)), changed};
  return read;
}

}  // namespace tibbo::platform
