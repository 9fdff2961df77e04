#pragma once
// Runs one test of this test program in a process of its own: for what can happen once per
// process (the end of the sound players, the run-time error that ends the process). The
// test is a DISABLED_ one, so that it runs only when a parent asks for it.
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/windows/wide_text.h"
#include "tests/windows/temp_folder.h"

namespace tibbo::testing {

struct ChildRun {
  bool ended = false;  // false: it was still running at the limit, and was ended
  DWORD exitCode = 0;
  std::string output;  // its standard output and standard error
  // It ended by itself, and ran the one test and passed it (a name that matched no test
  // would pass nothing, with exit code 0).
  bool passed() const {
    return ended && exitCode == 0 && output.find("[  PASSED  ] 1 test.") != std::string::npos;
  }
};

// `whileRunning` is called with the child's process id every few milliseconds until it ends.
// `program` is a copy of this test program to run instead, by its UTF-8 path.
inline ChildRun runTestInChild(const std::string& test, std::chrono::seconds limit,
                               const std::function<void(DWORD)>& whileRunning = {},
                               const std::string& program = {}) {
  ChildRun run;
  TempFolder folder;
  const std::wstring outputPath = widePath(folder / "output.txt");
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const HANDLE output =
      CreateFileW(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (output == INVALID_HANDLE_VALUE) return run;
  std::vector<wchar_t> self(32768);
  GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
  const std::wstring path = program.empty() ? std::wstring(self.data()) : widePath(program);
  std::wstring command = L"\"" + path + L"\" --gtest_filter=" + platform::wideText(test) +
                         L" --gtest_also_run_disabled_tests";
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  start.hStdOutput = output;
  start.hStdError = output;
  PROCESS_INFORMATION child{};
  const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &start, &child) != 0;
  CloseHandle(output);
  if (!started) return run;
  const auto end = std::chrono::steady_clock::now() + limit;
  run.ended = true;
  while (WaitForSingleObject(child.hProcess, 20) == WAIT_TIMEOUT) {
    if (whileRunning) whileRunning(child.dwProcessId);
    if (std::chrono::steady_clock::now() > end) {
      TerminateProcess(child.hProcess, 1);
      run.ended = false;
      WaitForSingleObject(child.hProcess, INFINITE);
      break;
    }
  }
  GetExitCodeProcess(child.hProcess, &run.exitCode);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  // Under Wine the child's handle on the file can outlive the child for a moment: shared
  // for writing, or the open would fail now and then and the output look empty.
  const HANDLE written = CreateFileW(outputPath.c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (written != INVALID_HANDLE_VALUE) {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(written, buffer, sizeof buffer, &got, nullptr) && got > 0)
      run.output.append(buffer, got);
    CloseHandle(written);
  }
  return run;
}

// Looks every few milliseconds until `condition` holds, for at most `limit`: for what another
// thread or process brings about. False if it never did.
inline bool waitFor(const std::function<bool()>& condition, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace tibbo::testing
