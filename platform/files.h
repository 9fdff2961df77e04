#pragma once
// The files the pet reads and writes: where it runs, reading whole files within a budget,
// writing new files whole or not at all, and the attributes the pet sets on them.
#include <cstdint>
#include <string>

#include "common/bytes.h"

namespace tibbo::platform {

// The folder of the running executable, without a trailing slash. Where its path is too
// long to be opened by name, a path through a descriptor of the folder, kept open, that
// reaches it all the same. Empty if the folder cannot be found at all.
std::string runDirectory();

// True if anything at all bears the name: a file, a folder, a dangling link.
bool fileExists(const std::string& path);

// Where writeNewFile keeps the bytes until they take the file's name.
enum class NewFileStaging {
  unnamedFile,    // a file without a name in the same folder, or a temporary name where the
                  // file system has no such files
  temporaryName,  // a temporary name in the same folder, always
};
// Writes a new file, whole or not at all, and never over anything that bears its name: the
// bytes are written and flushed to the disk and given the attributes (below) beside the
// name, which they take only if it is still free. False when the name was taken or
// anything failed (a read-only folder, a full disk); nothing is left in the folder then.
bool writeNewFile(const std::string& path, ByteView bytes, std::uint32_t attributes,
                  NewFileStaging staging = NewFileStaging::unnamedFile);

// Writes the file whole in place of whatever file or link bears the name, or of nothing: the
// bytes wait under a temporary name beside it, flushed to the disk with the attributes, and
// then take the name in one step, so that anyone opening it finds the old file or the new one,
// never part of either. A folder of that name stays. False when anything failed (a folder that
// cannot be written, a file held open); the old file is left then, and nothing else.
bool replaceFile(const std::string& path, ByteView bytes, std::uint32_t attributes);

// Attribute flags as the pet's files know them.
enum FileAttribute : std::uint32_t {
  readOnlyAttribute = 0x1,
  hiddenAttribute = 0x2,
  systemAttribute = 0x4,
  archiveAttribute = 0x20,
};
// Sets exactly the given flags (others are masked away). Read-only is the absence of write
// bits; hidden, system and archive live in the "user.DOSATTRIB" extended attribute.
// Failures are ignored.
void setFileAttributes(const std::string& path, std::uint32_t flags);
// What setFileAttributes left on the file, for checks; flags it cannot see read as clear.
std::uint32_t fileAttributes(const std::string& path);

// Larger files are treated as unreadable whatever the caller allows.
inline constexpr std::uint64_t maxReadableFileBytes = 64u << 20;

// What tells one version of a file from another without reading it: a file replaced,
// rewritten or touched has another.
struct FileVersion {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modifiedNs = 0, changedNs = 0;
  bool operator==(const FileVersion&) const = default;
};

// Why a file gave no bytes. The callers treat every one alike (no picture, no sound); the
// reason is for the person who asks why (see failure_report.h).
enum class ReadFailure {
  none,
  noName,              // an empty name, or one the system cannot spell
  missing,             // nothing bears the name, or a folder on the way is missing
  notPermitted,        // the file or a folder on the way may not be read
  folder,              // a folder bears the name
  notAFile,            // a FIFO, a socket, a device: never opened, since opening may wait
  tooLarge,            // larger than the caller allows, or than maxReadableFileBytes
  noMemory,            // no memory left for its bytes
  changedWhileOpened,  // the name was given to something else between looking and opening
  readError,           // the system failed to read it, or to look at or open it otherwise
};

// The bytes of a whole file, or why there are none. A file that was read may still be empty.
struct FileRead {
  Bytes bytes;
  ReadFailure failure = ReadFailure::none;
  int systemError = 0;  // errno or GetLastError() where the system gave one, else 0
  FileVersion version;  // of the file that was read; left as it is when nothing was
  explicit operator bool() const { return failure == ReadFailure::none; }
};

// The whole file, or the reason there is none: missing, unreadable, larger than maxBytes,
// too big for the memory left, or anything but a regular file (a folder, a FIFO, a socket,
// a device, also behind a link). Never blocks on what it refuses: the name is looked at
// before it is opened.
FileRead readFile(const std::string& path, std::uint64_t maxBytes = maxReadableFileBytes);

// The reason in a few words, for a person: "it is a folder", "it is larger than allowed".
std::string readFailureText(const FileRead& read);

}  // namespace tibbo::platform
