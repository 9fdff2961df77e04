// Binding outside functions on Windows: the program's own libraries from its folder only,
// by full path; the system's from the system's folder; failures as the run-time error.
#include "platform/outside_functions.h"

#include <gtest/gtest.h>
#include <windows.h>
// After <windows.h>, which it needs.
#include <mmsystem.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/win32_calls.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/run_time_error.h"
#include "tests/windows/child_test.h"
#include "tests/windows/temp_folder.h"

namespace tibbo::platform {
namespace {

using testing::TempFolder;
using testing::writeFile;

constexpr auto system = LibraryPlace::system;
// Built with the tests and put beside them (answer_library.c).
constexpr const char* answerLibrary = "tibbo_answer.dll";

// Something of the test's own beside the test program, removed at the end of the test.
class BesideTheProgram {
 public:
  explicit BesideTheProgram(const std::string& kind)
      : name_(kind + "-" + std::to_string(GetCurrentProcessId()) + ".dll"),
        path_(runDirectory() + "\\" + name_) {}
  ~BesideTheProgram() { testing::removeAll(widePath(path_)); }
  BesideTheProgram(const BesideTheProgram&) = delete;
  BesideTheProgram& operator=(const BesideTheProgram&) = delete;
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }

 private:
  std::string name_, path_;
};

TEST(OutsideFunctions, BindsFromTheProgramsFolderAndFromTheSystem) {
  OutsideFunction<int()> answer{answerLibrary, "tibboAnswer"};
  EXPECT_EQ(answer(), 42);
  OutsideFunction<DWORD()> ticks{"kernel32.dll", "GetCurrentProcessId", system};
  EXPECT_EQ(ticks(), GetCurrentProcessId());
}

// The function holds on to the name it was given and looks it up at its first call. Changing
// the name after that call shows whether a later call looks it up again.
TEST(OutsideFunctions, BoundAtTheFirstCallAndKeptForTheCallsAfter) {
  char name[] = "tibboAnswer";
  OutsideFunction<int()> function{answerLibrary, name};
  EXPECT_EQ(function(), 42);
  std::memcpy(name, "tibboNumber", sizeof name);
  EXPECT_EQ(function(), 42) << "looked up again at the second call";
}

// A library named with a folder is that file, Chinese names and forward slashes too.
TEST(OutsideFunctions, ALibraryNamedByItsPathIsThatFile) {
  TempFolder folder;
  const std::string copy = folder / "答案.dll";
  ASSERT_TRUE(CopyFileW(widePath(runDirectory() + "\\" + answerLibrary).c_str(),
                        widePath(copy).c_str(), TRUE));
  for (const std::string& path : {copy, folder.path() + "/答案.dll"}) {
    const BindResult bound = tryBindOutsideFunction(path.c_str(), "tibboNumber");
    ASSERT_NE(bound.function, nullptr) << path << ": " << bound.error;
    EXPECT_EQ(reinterpret_cast<int (*)()>(bound.function)(), 54);
  }
}

// The program's own libraries lie beside it, and only there: a name that the DLL search
// would find elsewhere (a system DLL, the current folder) is not found, and what lies
// beside the program under the name but is no library is a failure, not a box.
TEST(OutsideFunctions, FailuresNameTheLibraryAndTheFunction) {
  BesideTheProgram junk("junk"), folder("folder"), empty("empty");
  ASSERT_TRUE(writeFile(junk.path(), Bytes(4096, 'M')));
  ASSERT_TRUE(testing::makeFolder(folder.path()));
  ASSERT_TRUE(writeFile(empty.path(), {}));
  struct Case {
    std::string library;
    const char* function;
    LibraryPlace place;
  };
  // Windows hands out a library already loaded to anybody who names it without a folder,
  // whichever folder it came from: ours must not be loaded for the system's search to fail.
  unloadOutsideLibraries();
  const Case cases[] = {
      {answerLibrary, "tibboAnswer", system},  // not in the system's folder
      {"missing.dll", "tibboAnswer", LibraryPlace::programFolder},
      {"kernel32.dll", "GetTickCount", LibraryPlace::programFolder},
      {"kernel32.dll", "no_such_function", system},
      {answerLibrary, "no_such_function", LibraryPlace::programFolder},
      {junk.name(), "tibboAnswer", LibraryPlace::programFolder},
      {folder.name(), "tibboAnswer", LibraryPlace::programFolder},
      {empty.name(), "tibboAnswer", LibraryPlace::programFolder},
      {"NUL", "tibboAnswer", LibraryPlace::programFolder},
      {"", "no_such_function", LibraryPlace::programFolder},  // the program itself
  };
  for (const Case& c : cases) {
    const BindResult bound = tryBindOutsideFunction(c.library.c_str(), c.function, c.place);
    EXPECT_EQ(bound.function, nullptr) << c.library << " " << c.function;
    EXPECT_EQ(bound.error, missingFunctionMessage(c.library, c.function));
  }
  EXPECT_EQ(tryBindOutsideFunction(nullptr, "no_such_function").error,
            "无法找到指定DLL库文件中的输出命令“no_such_function”");
  EXPECT_EQ(tryBindOutsideFunction("missing.dll", "anything").error,
            "无法找到指定DLL库文件“missing.dll”中的输出命令“anything”");
}

TEST(OutsideFunctions, UnloadingFreesTheLibrariesAndTheyLoadAgain) {
  ASSERT_NE(tryBindOutsideFunction(answerLibrary, "tibboAnswer").function, nullptr);
  EXPECT_NE(GetModuleHandleW(L"tibbo_answer.dll"), nullptr);
  unloadOutsideLibraries();
  EXPECT_EQ(GetModuleHandleW(L"tibbo_answer.dll"), nullptr);
  OutsideFunction<int()> answer{answerLibrary, "tibboAnswer"};
  EXPECT_EQ(answer(), 42);
}

// The pet's waits, through the calls bound from kernel32.dll and user32.dll.
TEST(OutsideFunctions, TheWaitableTimerCallsAreTheSystems) {
  Win32Calls& calls = boundWin32Calls();
  const win::HANDLE timer = calls.CreateWaitableTimerA(nullptr, win::BoolFalse, nullptr);
  ASSERT_NE(timer, nullptr);
  const win::LONGLONG fiftyMs = -50 * 10000;
  ASSERT_TRUE(calls.SetWaitableTimer(timer, &fiftyMs, 0, nullptr, nullptr, win::BoolFalse));
  // With the pointer and touch classes in the mask, as the pet's waits ask.
  EXPECT_EQ(calls.MsgWaitForMultipleObjects(1, &timer, win::BoolFalse, 10000,
                                            win::QS_ALLINPUT_LOW | QS_POINTER | QS_TOUCH),
            WAIT_OBJECT_0);
  EXPECT_TRUE(calls.CloseHandle(timer));
  EXPECT_TRUE(calls.SetProcessWorkingSetSize(win::currentProcess, static_cast<std::size_t>(-1),
                                             static_cast<std::size_t>(-1)));
  // The timer's resolution, from winmm.dll: granted, and released.
  EXPECT_EQ(calls.timeBeginPeriod(1), static_cast<win::MMRESULT>(TIMERR_NOERROR));
  EXPECT_EQ(calls.timeEndPeriod(1), static_cast<win::MMRESULT>(TIMERR_NOERROR));
}

// Run by the next test from a copy of this program in a folder of its own.
TEST(OutsideFunctionsChild, DISABLED_BindsBesideTheProgram) {
  EXPECT_TRUE(runDirectory().ends_with("\\小猫的家")) << runDirectory();
  OutsideFunction<int()> answer{answerLibrary, "tibboAnswer"};
  EXPECT_EQ(answer(), 42);
}

// The program's folder under a Chinese name: it is found, and its library beside it.
TEST(OutsideFunctions, TheProgramsFolderMayHaveAnyName) {
  TempFolder folder;
  const std::string home = folder / "小猫的家";
  ASSERT_TRUE(testing::makeFolder(home));
  for (const std::string name : {"tibbo_outside_functions_tests.exe", answerLibrary}) {
    ASSERT_TRUE(CopyFileW(widePath(runDirectory() + "\\" + name).c_str(),
                          widePath(home + "\\" + name).c_str(), TRUE))
        << name;
  }
  const testing::ChildRun run = testing::runTestInChild(
      "OutsideFunctionsChild.DISABLED_BindsBesideTheProgram", std::chrono::seconds(60), {},
      home + "\\tibbo_outside_functions_tests.exe");
  EXPECT_TRUE(run.passed()) << "exit code " << run.exitCode << ":\n" << run.output;
}

// Run by the next test in a process of its own: a failed binding ends it.
TEST(RunTimeErrorChild, DISABLED_AFailedBinding) {
  std::atexit([] { std::fputs("[the exit routine ran]\n", stderr); });
  registerEndStep([] { std::fputs("[the end step ran]\n", stderr); });
  bindOutsideFunction("missing.dll", "tibboAnswer");
  std::fputs("[bindOutsideFunction returned]\n", stderr);
}

// Run by the next test in a process of its own: the program's end, as Esc and the button
// reach it from inside a scene's wait.
TEST(ProgramEndChild, DISABLED_EndsWithTheEndStepFirst) {
  registerExitRoutine([] { std::fputs("[the exit routine ran]\n", stderr); });
  registerEndStep([] { std::fputs("[the end step ran]\n", stderr); });
  endProgram(0);
}

TEST(ProgramEnd, TakesTheEndStepBeforeTheExitRoutineAndEndsWithTheCode) {
  const testing::ChildRun run = testing::runTestInChild(
      "ProgramEndChild.DISABLED_EndsWithTheEndStepFirst", std::chrono::seconds(60));
  ASSERT_TRUE(run.ended) << run.output;
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  const std::size_t step = run.output.find("[the end step ran]");
  EXPECT_LT(run.output.find("[event delivery off]"), step) << run.output;
  EXPECT_LT(step, run.output.find("[the exit routine ran]")) << run.output;
}

// Closes the error box of process `id`, if there is one (there is none without a display),
// and notes that it was seen.
struct BoxCloser {
  DWORD process = 0;
  bool seen = false;
  static BOOL CALLBACK visit(HWND window, LPARAM self) {
    auto& closer = *reinterpret_cast<BoxCloser*>(self);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t title[16] = {};
    GetWindowTextW(window, title, 16);
    if (owner == closer.process && narrowText(title) == runTimeErrorTitle) {
      closer.seen = true;
      PostMessageW(window, WM_COMMAND, IDOK, 0);
    }
    return TRUE;
  }
};

TEST(RunTimeError, AFailedBindingShowsTheErrorAndEndsTheProgramAtOnce) {
  BoxCloser closer;
  const testing::ChildRun run = testing::runTestInChild(
      "RunTimeErrorChild.DISABLED_AFailedBinding", std::chrono::seconds(60), [&](DWORD process) {
        closer.process = process;
        EnumWindows(BoxCloser::visit, reinterpret_cast<LPARAM>(&closer));
      });
  ASSERT_TRUE(run.ended) << run.output;
  EXPECT_EQ(run.exitCode, static_cast<DWORD>(runTimeErrorExitCode));
  const std::string text = runTimeErrorText(missingFunctionMessage("missing.dll", "tibboAnswer"));
  const std::size_t said = run.output.find(text);
  EXPECT_NE(said, std::string::npos) << run.output;
  EXPECT_LT(run.output.find("[event delivery off]"), said) << "events still delivered";
  // What the program holds, such as the timer's raised resolution, is let go before the box.
  EXPECT_LT(run.output.find("[the end step ran]"), said);
  EXPECT_EQ(run.output.find("[bindOutsideFunction returned]"), std::string::npos);
  EXPECT_EQ(run.output.find("[the exit routine ran]"), std::string::npos);
  RecordProperty("error_box_seen", closer.seen ? "yes" : "no (no display)");
}

}  // namespace
}  // namespace tibbo::platform
