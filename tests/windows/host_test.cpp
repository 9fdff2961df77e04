// The host's start on Windows: from then on a library named without a folder comes from the
// system's folder only, never from the program's (where a planted one would lie) nor the
// current one. Checked in a child process, since the start changes the whole process.
#include "platform/host.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>

#include "tests/windows/child_test.h"

namespace tibbo::platform {
namespace {

// Built with the tests and put beside them (answer_library.c).
constexpr const wchar_t* besideTheProgram = L"tibbo_answer.dll";

TEST(HostStart, LibrariesNamedWithoutAFolderComeFromTheSystemsFolderOnly) {
  // Before the start, the program's folder is searched first.
  const HMODULE found = LoadLibraryW(besideTheProgram);
  ASSERT_NE(found, nullptr) << "the library is not beside the tests";
  FreeLibrary(found);
  const testing::ChildRun run = testing::runTestInChild(
      "HostStartChild.DISABLED_AfterTheStartOnlyTheSystemsFolder", std::chrono::seconds(60));
  EXPECT_TRUE(run.passed()) << run.output;
}

TEST(HostStartChild, DISABLED_AfterTheStartOnlyTheSystemsFolder) {
  ASSERT_TRUE(initialiseHost());
  EXPECT_EQ(LoadLibraryW(besideTheProgram), nullptr) << "found beside the program";
  EXPECT_NE(LoadLibraryW(L"version.dll"), nullptr) << "a system library not found";
}

}  // namespace
}  // namespace tibbo::platform
