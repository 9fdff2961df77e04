/*
 * These tests run the file layer against a real temporary folder: existence checks, reads with
 * their failure reasons, new files written by both staging methods, in-place replacement, and file
 * attributes stored as a user extended attribute plus the mode's write bits. Conditions a normal
 * process cannot cause (memory running out, a full disk, a read-only folder) are set up in forked
 * children under resource limits, or by a helper, and each reports only through its exit status.
 * Most write tests end by listing the folder, so a temporary file left behind counts as a failure.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tests/fakes/temp_folder.h"

namespace tibbo::platform {
namespace {

namespace fs = std::filesystem;

using testing::TempFolder;
using testing::writeFile;

TEST(FileExists, AnythingWithTheNameCounts) {
  TempFolder folder;
  ASSERT_TRUE(writeFile(folder / "file", {1}));
  fs::create_directory(folder / "folder");
  fs::create_symlink(folder / "nowhere", folder / "dangling");
  EXPECT_TRUE(fileExists(folder / "file"));
  EXPECT_TRUE(fileExists(folder / "folder"));
  // A dangling link counts, because the name exists even though its target does not.
  EXPECT_TRUE(fileExists(folder / "dangling"));
  EXPECT_FALSE(fileExists(folder / "missing"));
  EXPECT_FALSE(fileExists(""));
}

// Each way for a file to give nothing has its reason; none of them blocks.
TEST(ReadFile, GivesTheBytesOrTheReasonThereAreNone) {
  TempFolder folder;
  ASSERT_TRUE(writeFile(folder / "empty", {}));
  ASSERT_TRUE(writeFile(folder / "three", {1, 2, 3}));
  fs::create_directory(folder / "folder");
  // With no writer, opening a FIFO for reading would wait, so this case would hang unless readFile
  // refuses it first.
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);  // no writer: an open would wait
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = folder / "socket";
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  // Binding a Unix socket leaves a socket file in the folder to read.
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  fs::create_symlink(folder / "fifo", folder / "link-to-fifo");
  // A link to a device must be refused as not a file, not read through.
  fs::create_symlink("/dev/zero", folder / "link-to-device");
  ASSERT_TRUE(writeFile(folder / "ten", Bytes(10, 7)));
  fs::create_symlink(folder / "ten", folder / "link-to-ten");
  ASSERT_TRUE(writeFile(folder / "file", {1}));

  struct Case {
    std::string name;
    std::uint64_t maxBytes;
    ReadFailure failure;
    std::size_t size;
  };
  // The limit is inclusive: ten bytes read under a limit of 10 but not under 9. A path below a
  // regular file reports missing.
  const Case cases[] = {
      {"three", maxReadableFileBytes, ReadFailure::none, 3},
      {"empty", maxReadableFileBytes, ReadFailure::none, 0},
      {"link-to-ten", maxReadableFileBytes, ReadFailure::none, 10},
      {"ten", 10, ReadFailure::none, 10},
      {"ten", 9, ReadFailure::tooLarge, 0},
      {"missing", maxReadableFileBytes, ReadFailure::missing, 0},
      {"file/below-a-file", maxReadableFileBytes, ReadFailure::missing, 0},
      {"folder", maxReadableFileBytes, ReadFailure::folder, 0},
      {"fifo", maxReadableFileBytes, ReadFailure::notAFile, 0},
      {"socket", maxReadableFileBytes, ReadFailure::notAFile, 0},
      {"link-to-fifo", maxReadableFileBytes, ReadFailure::notAFile, 0},
      {"link-to-device", maxReadableFileBytes, ReadFailure::notAFile, 0},
  };
  for (const Case& c : cases) {
    const FileRead read = readFile(folder / c.name, c.maxBytes);
    EXPECT_EQ(read.failure, c.failure) << c.name << ": " << readFailureText(read);
    EXPECT_EQ(read.bytes.size(), c.size) << c.name;
    // A version size is given only for a successful read.
    EXPECT_EQ(read.version.size, c.failure == ReadFailure::none ? c.size : 0) << c.name;
  }
  EXPECT_EQ(readFile("").failure, ReadFailure::noName);
  EXPECT_EQ(readFile(folder / "three").bytes, (Bytes{1, 2, 3}));
  EXPECT_EQ(readFailureText(readFile(folder / "folder")), "it is a folder");
  // An empty file reads with no failure, yet its text still names the emptiness.
  EXPECT_EQ(readFailureText(readFile(folder / "empty")), "it is empty");
  const FileRead missing = readFile(folder / "missing");
  EXPECT_EQ(missing.systemError, ENOENT);
  // The text puts the system's own message for the error number in parentheses.
  EXPECT_EQ(readFailureText(missing), "no such file (No such file or directory)");
  ::close(listener);
}

// Under the address sanitizer an allocation past the address space limit ends the program
// in the sanitizer's own allocator, before the code under test could see it fail.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
// Checks for the address sanitizer where the compiler has no __SANITIZE_ADDRESS__ but offers
// __has_feature.
constexpr bool addressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool addressSanitizer = false;
#endif

// The address space the process has mapped now, in bytes.
std::size_t mappedBytes() {
  // The first field of statm is the process's total size in pages; if it cannot be read the result
  // is 0, and the limit below is then only 8 MiB.
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  unsigned long pages = 0;
  if (statm != nullptr) {
    if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Memory running out is one more way for a file to be unreadable, not the end of the program.
TEST(ReadFile, AFileTooBigForTheMemoryLeftIsTheEmptyBuffer) {
  if (addressSanitizer) GTEST_SKIP() << "the sanitizer's allocator ends the program instead";
  TempFolder folder;
  ASSERT_TRUE(writeFile(folder / "big", Bytes(32u << 20, 1)));
  // Only the child gets the address space limit, set to what is already mapped plus 8 MiB, so the
  // 32 MiB buffer cannot be allocated while the test process keeps going. It exits 0 only if
  // readFile reports noMemory.
  const pid_t child = ::fork();
  if (child == 0) {
    const rlim_t room = mappedBytes() + (8u << 20);
    const rlimit limit{room, room};
    ::setrlimit(RLIMIT_AS, &limit);
    ::_exit(readFile(folder / "big").failure == ReadFailure::noMemory ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "read the file although there was no room for it";
}

bool keepsUserAttributes(const std::string& path) {
  // Only ENOTSUP means the file system keeps no user attributes; success or any other error is
  // taken as support.
  return ::setxattr(path.c_str(), "user.probe", "1", 1, 0) == 0 || errno != ENOTSUP;
}

constexpr NewFileStaging bothStagings[] = {NewFileStaging::unnamedFile,
                                           NewFileStaging::temporaryName};

TEST(WriteNewFile, WritesTheWholeFileWithItsAttributesAndLeavesNothingElse) {
  const Bytes bytes(100000, 0x5A);
  for (NewFileStaging staging : bothStagings) {
    SCOPED_TRACE(static_cast<int>(staging));
    TempFolder folder;
    ASSERT_TRUE(writeNewFile(folder / "lib.so", bytes, hiddenAttribute, staging));
    EXPECT_EQ(readFile(folder / "lib.so").bytes, bytes);
    EXPECT_EQ(folder.names(), std::set<std::string>{"lib.so"});
    struct stat info {};
    ASSERT_EQ(::stat((folder / "lib.so").c_str(), &info), 0);
    // Mask 0022 is the group and other write bits; both must be clear.
    EXPECT_EQ(info.st_mode & 0022, 0u) << "nobody but its owner may change it";
    if (keepsUserAttributes(folder.path())) {
      EXPECT_EQ(fileAttributes(folder / "lib.so"), static_cast<std::uint32_t>(hiddenAttribute));
    }
  }
}

TEST(WriteNewFile, NeverWritesOverOrThroughWhatBearsTheName) {
  for (NewFileStaging staging : bothStagings) {
    SCOPED_TRACE(static_cast<int>(staging));
    TempFolder folder;
    ASSERT_TRUE(writeFile(folder / "file", {1, 2}));
    ASSERT_TRUE(writeFile(folder / "target", {3}));
    fs::create_symlink(folder / "target", folder / "link");
    fs::create_symlink(folder / "nowhere", folder / "dangling");
    // A regular file, a link to a file and a dangling link all refuse the write; the dangling
    // link's target must not be created through it.
    for (const char* name : {"file", "link", "dangling"})
      EXPECT_FALSE(writeNewFile(folder / name, Bytes{9, 9, 9}, 0, staging)) << name;
    EXPECT_EQ(readFile(folder / "file").bytes, (Bytes{1, 2}));
    EXPECT_EQ(readFile(folder / "target").bytes, (Bytes{3}));
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"file", "target", "link", "dangling"}));
  }
}

// In one step in place of a file, a link (never what it points to) or nothing; a folder
// stays. A write that fails part way (a full disk) or cannot start (a read-only folder)
// leaves the old file whole and nothing beside it.
TEST(ReplaceFile, TakesThePlaceOfAFileOrALinkButNotOfAFolder) {
  TempFolder folder;
  ASSERT_TRUE(writeFile(folder / "file", {1, 2}));
  ASSERT_TRUE(writeFile(folder / "target", {3}));
  fs::create_symlink(folder / "target", folder / "link");
  fs::create_symlink(folder / "nowhere", folder / "dangling");
  fs::create_directory(folder / "folder");
  const Bytes bytes(70000, 0x3C);
  for (const char* name : {"file", "link", "dangling", "new"}) {
    SCOPED_TRACE(name);
    // A link is replaced by a file of its own, so its target is left alone, and a dangling link or
    // a missing name gets a new file.
    ASSERT_TRUE(replaceFile(folder / name, bytes, hiddenAttribute));
    EXPECT_FALSE(fs::is_symlink(folder / name));
    EXPECT_EQ(readFile(folder / name).bytes, bytes);
    struct stat info {};
    ASSERT_EQ(::stat((folder / name).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0022, 0u) << "nobody but its owner may change it";
    if (keepsUserAttributes(folder.path())) {
      EXPECT_EQ(fileAttributes(folder / name), static_cast<std::uint32_t>(hiddenAttribute));
    }
  }
  EXPECT_EQ(readFile(folder / "target").bytes, (Bytes{3}));
  EXPECT_FALSE(fs::exists(folder / "nowhere"));
  EXPECT_FALSE(replaceFile(folder / "folder", bytes, 0));
  EXPECT_TRUE(fs::is_directory(folder / "folder"));
  EXPECT_FALSE(replaceFile("", bytes, 0));

  const pid_t child = ::fork();
  if (child == 0) {
    // With SIGXFSZ ignored, a write past the 4096-byte limit fails with an error instead of
    // killing the child. The child exits 0 when replaceFile reports failure.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::_exit(replaceFile(folder / "file", Bytes(100000, 1), 0) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write said it succeeded";
  EXPECT_EQ(testing::runWhereFolderIsReadOnly(
                folder.path(), [&] { ::_exit(replaceFile(folder / "file", Bytes{1}, 0) ? 1 : 0); }),
            0);
  // After the full disk and the read-only folder, "file" still holds the 70000 bytes from the
  // loop, and the listing shows nothing added beside the old names.
  EXPECT_EQ(readFile(folder / "file").bytes, bytes);
  EXPECT_EQ(folder.names(),
            (std::set<std::string>{"file", "target", "link", "dangling", "new", "folder"}));
}

// A full disk, as the file size limit makes it: the write stops part way, and nothing may
// be left under the name (a later start would take a truncated file for the real one).
TEST(WriteNewFile, AFullDiskOrAReadOnlyFolderLeavesNothing) {
  for (NewFileStaging staging : bothStagings) {
    SCOPED_TRACE(static_cast<int>(staging));
    TempFolder folder;
    const pid_t child = ::fork();
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{4096, 4096};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::_exit(writeNewFile(folder / "lib.so", Bytes(100000, 1), 0, staging) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write said it succeeded";
    // The cut-short write must leave no file at all, not even a partial one under the name.
    EXPECT_EQ(folder.names(), std::set<std::string>{});

    EXPECT_EQ(testing::runWhereFolderIsReadOnly(
                  folder.path(),
                  [&] { ::_exit(writeNewFile(folder / "lib.so", Bytes{1}, 0, staging) ? 1 : 0); }),
              0);
    EXPECT_EQ(folder.names(), std::set<std::string>{});
  }
}

TEST(SetFileAttributes, ReadOnlyByModeOthersByExtendedAttribute) {
  TempFolder folder;
  const std::string path = folder / "f";
  ASSERT_TRUE(writeFile(path, {1}));
  if (::setxattr(path.c_str(), "user.probe", "1", 1, 0) != 0 && errno == ENOTSUP)
    GTEST_SKIP() << "this file system keeps no user extended attributes";

  // Hidden alone is stored as the text "0x2" in user.DOSATTRIB.
  setFileAttributes(path, hiddenAttribute);
  EXPECT_EQ(fileAttributes(path), static_cast<std::uint32_t>(hiddenAttribute));
  char text[16] = {};
  ASSERT_GT(::getxattr(path.c_str(), "user.DOSATTRIB", text, sizeof text - 1), 0);
  EXPECT_STREQ(text, "0x2");

  // Read-only is kept by clearing the mode's write bits (0222), not in the extended attribute; the
  // 0x1000 bit is dropped.
  setFileAttributes(path, readOnlyAttribute | systemAttribute | 0x1000 /* not settable */);
  EXPECT_EQ(fileAttributes(path), static_cast<std::uint32_t>(readOnlyAttribute | systemAttribute));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0222, 0u);

  // Zero removes the extended attribute and makes the file writable again.
  setFileAttributes(path, 0);
  EXPECT_EQ(fileAttributes(path), 0u) << "writable again, nothing else set";
  EXPECT_LT(::getxattr(path.c_str(), "user.DOSATTRIB", text, sizeof text), 0);
}

}  // namespace
}  // namespace tibbo::platform
