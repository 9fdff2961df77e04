// The files the pet reads and writes, over Windows' own calls: paths in UTF-8 (Chinese names,
// paths past MAX_PATH), devices refused by name, new files whole or not at all.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <set>
#include <string>

#include "tests/windows/temp_folder.h"

namespace tibbo::platform {
namespace {

using testing::makeFolder;
using testing::TempFolder;
using testing::writeFile;

// Attribute checks compare only these three bits, since Windows may add others, such as the
// archive flag, to a file it writes.
constexpr std::uint32_t visibleFlags = readOnlyAttribute | hiddenAttribute | systemAttribute;

// Used in the shallow folder and in the deep one past MAX_PATH, so the UTF-8 name must survive the
// conversion in both directions.
const std::string chineseName = "小猫的声音.wav";

TEST(RunDirectory, IsTheFolderOfTheProgramWithoutATrailingSeparator) {
  const std::string folder = runDirectory();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '\\');
  wchar_t program[MAX_PATH];
  // A null module gives the running executable; length counts the characters written without the
  // terminator, so the wstring holds only the path.
  const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
  const std::string name = narrowText(std::wstring(program, length));
  // Everything before the last backslash, e.g. "C:\t\tibbo_files_tests.exe" gives "C:\t", must
  // equal runDirectory.
  EXPECT_EQ(name.substr(0, name.rfind('\\')), folder);
  EXPECT_TRUE(fileExists(folder + "\\tibbo_files_tests.exe"));
}

TEST(FileExists, AnythingWithTheNameCounts) {
  TempFolder folder;
  ASSERT_TRUE(writeFile(folder / "file", {1}));
  ASSERT_TRUE(makeFolder(folder / "folder"));
  EXPECT_TRUE(fileExists(folder / "file"));
  EXPECT_TRUE(fileExists(folder / "folder"));
  EXPECT_TRUE(fileExists(folder.path() + "/file")) << "a slash is a separator too";
  EXPECT_FALSE(fileExists(folder / "missing"));
  // A missing middle folder gives false rather than an error.
  EXPECT_FALSE(fileExists(folder / "missing\\file"));
  EXPECT_FALSE(fileExists(""));
}

// What readFile refuses must not block it: a console, a pipe with nobody at its other end.
TEST(ReadFile, GivesRegularFilesWithinTheBudgetAndRefusesEverythingElse) {
  TempFolder folder;
  ASSERT_TRUE(writeFile(folder / "three", {1, 2, 3}));
  ASSERT_TRUE(writeFile(folder / "empty", {}));
  ASSERT_TRUE(writeFile(folder / "ten", Bytes(10, 7)));
  ASSERT_TRUE(makeFolder(folder / "folder"));
  // The process id keeps pipes of test runs that happen at once from clashing.
  const std::wstring pipeName =
      L"\\\\.\\pipe\\tibbo-test-" + std::to_wstring(GetCurrentProcessId());
  // A server end with one instance and 64-byte buffers, never connected to, so a read that waited
  // for data would hang the test.
  const HANDLE pipe =
      CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 64, 64, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  struct Case {
    std::string name;
    std::uint64_t maxBytes;
    Bytes expected;
    ReadFailure failure;
  };
  // maxBytes is inclusive: "ten" with 10 is read whole, and with 9 it fails as tooLarge with no
  // bytes. Device names fail as notAFile bare, in the device namespace, and inside a real folder.
  const Case cases[] = {
      {folder / "three", maxReadableFileBytes, {1, 2, 3}, ReadFailure::none},
      {folder.path() + "/three", 3, {1, 2, 3}, ReadFailure::none},
      {folder / "ten", 10, Bytes(10, 7), ReadFailure::none},
      {folder / "ten", 9, {}, ReadFailure::tooLarge},
      {folder / "empty", maxReadableFileBytes, {}, ReadFailure::none},
      {folder / "folder", maxReadableFileBytes, {}, ReadFailure::folder},
      {folder / "missing", maxReadableFileBytes, {}, ReadFailure::missing},
      {"NUL", maxReadableFileBytes, {}, ReadFailure::notAFile},
      {"CON", maxReadableFileBytes, {}, ReadFailure::notAFile},
      {"CONIN$", maxReadableFileBytes, {}, ReadFailure::notAFile},
      {"COM1", maxReadableFileBytes, {}, ReadFailure::notAFile},
      {"\\\\.\\NUL", maxReadableFileBytes, {}, ReadFailure::notAFile},
      {folder / "NUL", maxReadableFileBytes, {}, ReadFailure::notAFile},
      {narrowText(pipeName), maxReadableFileBytes, {}, ReadFailure::notAFile},
  };
  for (const Case& c : cases) {
    const FileRead read = readFile(c.name, c.maxBytes);
    EXPECT_EQ(read.bytes, c.expected) << c.name;
    EXPECT_EQ(read.failure, c.failure) << c.name << ": " << readFailureText(read);
  }
  CloseHandle(pipe);
}

// A file's version changes when it is rewritten or touched, and tells two files apart.
TEST(ReadFile, GivesTheVersionOfTheFileItRead) {
  TempFolder folder;
  const std::string path = folder / "frame.jpg";
  ASSERT_TRUE(writeFile(path, {1, 2, 3}));
  ASSERT_TRUE(writeFile(folder / "other.jpg", {1, 2, 3}));
  const FileVersion first = readFile(path, 100).version;
  const FileVersion again = readFile(path, 100).version;
  const FileVersion other = readFile(folder / "other.jpg", 100).version;
  // Reading an unchanged file twice gives the same version.
  EXPECT_EQ(first, again);
  EXPECT_EQ(first.size, 3u);
  EXPECT_NE(first.inode, other.inode);
  // Two files in one folder share the device and differ in inode.
  EXPECT_EQ(first.device, other.device);

  // Write access to attributes alone is enough for SetFileTime, and neither size nor contents
  // change.
  const HANDLE file = CreateFileW(widePath(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILETIME later{};
  later.dwHighDateTime = 0x01E00000;  // a day in 2029
  // Only the last-write time is set, with creation and access passed as null, so the change must
  // show in modifiedNs.
  ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &later));
  CloseHandle(file);
  const FileVersion touched = readFile(path, 100).version;
  EXPECT_NE(touched, first) << "touched";
  EXPECT_NE(touched.modifiedNs, first.modifiedNs);

  // A failed read leaves the version default-built.
  EXPECT_EQ(readFile(folder / "missing", 100).version, FileVersion{})
      << "left as it was when nothing was read";
}

TEST(WriteNewFile, WritesTheWholeFileWithItsAttributesAndLeavesNothingElse) {
  const Bytes bytes(100000, 0x5A);
  // Attributes 0, hidden, and hidden with read-only, each in a fresh folder so the name is always
  // new.
  for (std::uint32_t attributes :
       {0u, std::uint32_t{hiddenAttribute}, std::uint32_t{hiddenAttribute | readOnlyAttribute}}) {
    SCOPED_TRACE(attributes);
    TempFolder folder;
    ASSERT_TRUE(writeNewFile(folder / "SkinEngine.dll", bytes, attributes));
    EXPECT_EQ(readFile(folder / "SkinEngine.dll").bytes, bytes);
    // Exactly one name, so nothing temporary is left beside the file.
    EXPECT_EQ(folder.names(), std::set<std::string>{"SkinEngine.dll"});
    EXPECT_EQ(fileAttributes(folder / "SkinEngine.dll") & visibleFlags, attributes);
  }
}

TEST(WriteNewFile, NeverWritesOverWhatBearsTheNameAndLeavesNothingWhenItFails) {
  TempFolder folder;
  ASSERT_TRUE(writeFile(folder / "file", {1, 2}));
  ASSERT_TRUE(writeFile(folder / "locked", {3}));
  setFileAttributes(folder / "locked", readOnlyAttribute | hiddenAttribute);
  ASSERT_TRUE(makeFolder(folder / "folder"));
  // "FILE" checks that names match without regard to case; "locked" is read-only and hidden;
  // "folder" is a folder; "missing\\file" lies in a folder that is not there.
  for (const char* name : {"file", "FILE", "locked", "folder", "missing\\file"})
    EXPECT_FALSE(writeNewFile(folder / name, Bytes{9, 9, 9}, hiddenAttribute)) << name;
  EXPECT_EQ(readFile(folder / "file").bytes, (Bytes{1, 2}));
  EXPECT_EQ(readFile(folder / "locked").bytes, (Bytes{3}));
  // Every refusal leaves the contents as they were and adds no name.
  EXPECT_EQ(folder.names(), (std::set<std::string>{"file", "locked", "folder"}));
  EXPECT_TRUE(TempFolder::namesIn(folder / "folder").empty());
  EXPECT_FALSE(writeNewFile("", Bytes{1}, 0));
}

// In one step in place of a file (hidden or not) or of nothing; a folder and a file held
// open stay as they are, and nothing is left beside them.
TEST(FileReplacement, TakesThePlaceOfAFileButNotOfAFolderOrAFileInUse) {
  TempFolder folder;
  ASSERT_TRUE(writeFile(folder / "plain", {1, 2}));
  ASSERT_TRUE(writeFile(folder / "hidden", {3}));
  setFileAttributes(folder / "hidden", hiddenAttribute | systemAttribute);
  ASSERT_TRUE(makeFolder(folder / "folder"));
  ASSERT_TRUE(writeFile(folder / "in use", {4}));
  const Bytes bytes(70000, 0x3C);
  // "new" has no file to take the place of, so a replacement also creates one. "hidden" had hidden
  // and system, and afterwards only hidden remains.
  for (const char* name : {"plain", "hidden", "new"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(replaceFile(folder / name, bytes, hiddenAttribute));
    EXPECT_EQ(readFile(folder / name).bytes, bytes);
    EXPECT_EQ(fileAttributes(folder / name) & visibleFlags, std::uint32_t{hiddenAttribute});
  }
  // Held open without sharing deletion, as a loaded library is held.
  const HANDLE held = CreateFileW(widePath(folder / "in use").c_str(), GENERIC_READ,
                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // Refused while the handle is held; the handle is closed before the remaining checks.
  EXPECT_FALSE(replaceFile(folder / "in use", bytes, 0));
  CloseHandle(held);
  EXPECT_FALSE(replaceFile(folder / "folder", bytes, 0));
  EXPECT_FALSE(replaceFile(folder / "missing\\file", bytes, 0));
  EXPECT_EQ(readFile(folder / "in use").bytes, Bytes{4});
  EXPECT_TRUE(TempFolder::namesIn(folder / "folder").empty());
  // The same five names, so no failed or successful replacement leaves a temporary file.
  EXPECT_EQ(folder.names(), (std::set<std::string>{"plain", "hidden", "new", "folder", "in use"}));
}

// Windows keeps no read-only flag on folders; a folder that refuses new files is one whose
// access list says so, where the file system keeps access lists (Wine's does not).
TEST(WriteNewFile, LeavesNothingInAFolderThatRefusesNewFiles) {
  TempFolder folder;
  const std::string locked = folder / "locked";
  ASSERT_TRUE(makeFolder(locked));
  // The result is not checked; the probe below decides whether the folder really refuses.
  SetFileAttributesW(widePath(locked).c_str(), FILE_ATTRIBUTE_READONLY);
  if (writeFile(locked + "\\probe", {1})) {
    GTEST_SKIP() << "this file system lets anybody write a read-only folder";
  }
  // Once the probe has failed, the new file must fail too and leave the folder empty.
  EXPECT_FALSE(writeNewFile(locked + "\\file", Bytes{1, 2, 3}, 0));
  EXPECT_TRUE(TempFolder::namesIn(locked).empty());
}

TEST(FileAttributes, WhatIsSetIsWhatIsRead) {
  TempFolder folder;
  const std::string path = folder / "file";
  ASSERT_TRUE(writeFile(path, {1}));
  for (std::uint32_t flags :
       {std::uint32_t{hiddenAttribute}, std::uint32_t{readOnlyAttribute},
        std::uint32_t{readOnlyAttribute | hiddenAttribute}, std::uint32_t{systemAttribute},
        std::uint32_t{hiddenAttribute | systemAttribute}, 0u}) {
    // Each call replaces the whole set, so after hidden, read-only alone must read back with
    // hidden gone.
    setFileAttributes(path, flags);
    EXPECT_EQ(fileAttributes(path) & visibleFlags, flags) << flags;
  }
  setFileAttributes(path, 0x10 /* a folder's flag, not ours to set */ | hiddenAttribute);
  // Only hidden survives the mask.
  EXPECT_EQ(fileAttributes(path) & visibleFlags, std::uint32_t{hiddenAttribute});
  // A missing file reads as 0.
  EXPECT_EQ(fileAttributes(folder / "missing"), 0u);
}

// Chinese names, and a path longer than MAX_PATH (four folders of 80 Chinese characters:
// 240 bytes each in UTF-8, under the 255 bytes a Linux file name may have under Wine).
TEST(Files, ChineseNamesAndPathsPastMaxPath) {
  TempFolder folder;
  std::string deep = folder.path();
  std::string longName;
  for (int i = 0; i < 80; ++i) longName += "猫";
  for (int level = 0; level < 4; ++level) {
    deep += "\\" + longName;
    ASSERT_TRUE(makeFolder(deep)) << level;
  }
  // Each level adds a backslash and 80 UTF-16 units, 324 in all beyond the temp folder's path,
  // which is past MAX_PATH's 260.
  ASSERT_GT(widePath(deep).size(), static_cast<std::size_t>(MAX_PATH));
  for (const std::string& place : {folder.path(), deep}) {
    SCOPED_TRACE(place.size());
    const std::string path = place + "\\" + chineseName;
    EXPECT_FALSE(fileExists(path));
    ASSERT_TRUE(writeNewFile(path, Bytes{4, 5, 6}, hiddenAttribute));
    EXPECT_TRUE(fileExists(path));
    EXPECT_EQ(readFile(path).bytes, (Bytes{4, 5, 6}));
    EXPECT_EQ(fileAttributes(path) & visibleFlags, std::uint32_t{hiddenAttribute});
    // The file now exists, so a second writeNewFile fails.
    EXPECT_FALSE(writeNewFile(path, Bytes{7}, 0));
    setFileAttributes(path, readOnlyAttribute);
    // Setting read-only replaces the hidden flag from the write.
    EXPECT_EQ(fileAttributes(path) & visibleFlags, std::uint32_t{readOnlyAttribute});
  }
  // The top folder's listing gives the name back in UTF-8 as it was written.
  EXPECT_TRUE(TempFolder::namesIn(folder.path()).contains(chineseName));
}

}  // namespace
}  // namespace tibbo::platform
