// The settings' places on Windows: the file in the roaming application data, and the Run
// value that starts the pet with the desktop, written, read back and removed.
#include "platform/user_settings.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/settings_store.h"
#include "platform/windows/wide_text.h"
#include "tests/windows/temp_folder.h"

namespace tibbo::platform {
namespace {

constexpr const wchar_t* runKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* startupApprovedKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

// A registry value as it was before the test, put back after it.
class KeptValue {
 public:
  explicit KeptValue(const wchar_t* key) : key_(key) {
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, key_, L"Tibbo", RRF_RT_ANY | RRF_NOEXPAND, &type_, nullptr,
                     &size) != ERROR_SUCCESS)
      return;
    bytes_.emplace(size);
    if (RegGetValueW(HKEY_CURRENT_USER, key_, L"Tibbo", RRF_RT_ANY | RRF_NOEXPAND, &type_,
                     bytes_->data(), &size) != ERROR_SUCCESS)
      bytes_.reset();
  }
  ~KeptValue() {
    if (!bytes_.has_value()) {
      RegDeleteKeyValueW(HKEY_CURRENT_USER, key_, L"Tibbo");
      return;
    }
    RegSetKeyValueW(HKEY_CURRENT_USER, key_, L"Tibbo", type_, bytes_->data(),
                    static_cast<DWORD>(bytes_->size()));
  }
  KeptValue(const KeptValue&) = delete;
  KeptValue& operator=(const KeptValue&) = delete;

 private:
  const wchar_t* key_;
  DWORD type_ = 0;
  std::optional<std::vector<BYTE>> bytes_;
};

std::optional<std::wstring> runCommand() {
  wchar_t command[4096];
  DWORD size = sizeof command;
  if (RegGetValueW(HKEY_CURRENT_USER, runKey, L"Tibbo", RRF_RT_REG_SZ, nullptr, command, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(command);
}

TEST(SettingsFilePath, IsTibbosFolderInTheRoamingApplicationData) {
  wchar_t appData[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH);
  ASSERT_GT(length, 0u);
  ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
  EXPECT_EQ(settingsFilePath(), narrowText(appData) + "\\Tibbo\\settings.ini");
}

// A user whose name is not ASCII has such an application data folder: the store makes its
// folders and writes its file there through the system's wide calls.
TEST(SettingsStore, KeepsItsFileUnderFoldersWithChineseNames) {
  testing::TempFolder folder;
  const std::string path = folder / "小猫" + "\\Tibbo\\settings.ini";
  std::vector<std::string> lines;
  {
    SettingsStore store(path, [&lines](const std::string& line) { lines.push_back(line); });
    store.setKeepOnTop(true);
  }
  EXPECT_EQ(lines, std::vector<std::string>{});
  EXPECT_TRUE(fileExists(path));
  EXPECT_TRUE(SettingsStore(path, [](const std::string&) {}).settings().keepOnTop);
}

TEST(StartWithDesktop, WritesQueriesAndRemovesTheRunValue) {
  const KeptValue run(runKey), approved(startupApprovedKey);
  ASSERT_TRUE(setStartWithDesktop(false));
  EXPECT_FALSE(startsWithDesktop());
  EXPECT_FALSE(runCommand().has_value());
  EXPECT_TRUE(setStartWithDesktop(false)) << "nothing to remove";

  ASSERT_TRUE(setStartWithDesktop(true));
  EXPECT_TRUE(startsWithDesktop());
  EXPECT_EQ(runCommand(), L"\"" + wideText(programPath()) + L"\"") << "quoted: paths hold spaces";
  EXPECT_TRUE(programPath().ends_with("\\tibbo_settings_tests.exe")) << programPath();

  // Turned off in the system's list of startup programs: the value stays, the pet does not
  // start, and the check says so; checking it again turns it back on.
  const BYTE turnedOff[12] = {3};
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, startupApprovedKey, L"Tibbo", REG_BINARY, turnedOff,
                            sizeof turnedOff),
            ERROR_SUCCESS);
  EXPECT_FALSE(startsWithDesktop());
  ASSERT_TRUE(setStartWithDesktop(true));
  EXPECT_TRUE(startsWithDesktop());

  ASSERT_TRUE(setStartWithDesktop(false));
  EXPECT_FALSE(startsWithDesktop());
  EXPECT_FALSE(runCommand().has_value());
}

}  // namespace
}  // namespace tibbo::platform
