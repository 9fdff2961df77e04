// The settings on Linux: the folders the system names, files that only POSIX can make
// hostile (a FIFO, one nobody may read, a full disk, a read-only folder), and the entry
// that starts the pet with the desktop.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "platform/user_settings.h"
#include "settings/desktop_entry.h"
#include "tests/fakes/temp_folder.h"

namespace tibbo::platform {
namespace {

namespace fs = std::filesystem;
using settings::Settings;
using testing::TempFolder;
using testing::writeFile;

Bytes bytesOf(const std::string& text) { return {text.begin(), text.end()}; }
std::string textOf(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// An environment variable set (or unset) for one test, and put back after it.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_.has_value())
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Runs `step` in a child process and gives its exit code (-1 when it did not exit): for
// what the test process must not take on itself (another user, a file size limit).
template <typename Step>
int inChild(Step step) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(step());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a store opened on `path` read and said, as an exit code: 0 when it read the
// defaults and said one line holding `why`, 1 otherwise.
int readsDefaultsWithOneLine(const std::string& path, const std::string& why) {
  std::vector<std::string> lines;
  const SettingsStore store(path, [&lines](const std::string& line) { lines.push_back(line); });
  return store.settings() == Settings{} && lines.size() == 1 &&
                 lines[0].find(why) != std::string::npos
             ? 0
             : 1;
}

TEST(SettingsFilePath, FollowsTheBaseDirectoryRules) {
  const struct {
    const char* configHome;
    const char* home;
    const char* path;
  } cases[] = {
      {"/cfg", "/home/cat", "/cfg/tibbo/settings.ini"},
      {nullptr, "/home/cat", "/home/cat/.config/tibbo/settings.ini"},
      {"", "/home/cat", "/home/cat/.config/tibbo/settings.ini"},
      {"relative/cfg", "/home/cat", "/home/cat/.config/tibbo/settings.ini"},
  };
  for (const auto& c : cases) {
    const ScopedVariable configHome("XDG_CONFIG_HOME", c.configHome);
    const ScopedVariable home("HOME", c.home);
    EXPECT_EQ(settingsFilePath(), c.path) << (c.configHome ? c.configHome : "(unset)");
  }
  const ScopedVariable configHome("XDG_CONFIG_HOME", nullptr);
  const ScopedVariable home("HOME", nullptr);
  EXPECT_TRUE(settingsFilePath().ends_with("/.config/tibbo/settings.ini"))
      << "the password database's home: " << settingsFilePath();
}

TEST(SettingsStore, AFifoOrAnUnreadableFileGivesTheDefaultsWithoutWaiting) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo((folder / "fifo.ini").c_str(), 0644), 0);  // no writer: an open would wait
  EXPECT_EQ(readsDefaultsWithOneLine(folder / "fifo.ini", "not a regular file"), 0);

  const std::string unreadable = folder / "unreadable.ini";
  ASSERT_TRUE(writeFile(unreadable, bytesOf("[Settings]\nsound=false\n")));
  ::chmod(unreadable.c_str(), 0);
  fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::others_exec);
  // Root reads whatever the mode says: the store is opened as the user nobody then.
  const int code = inChild([&] {
    constexpr uid_t nobody = 65534;
    if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) return 100;
    return readsDefaultsWithOneLine(unreadable, "not allowed to read it");
  });
  EXPECT_EQ(code, 0);
  ::chmod(unreadable.c_str(), 0644);
  EXPECT_EQ(textOf(readFile(unreadable).bytes), "[Settings]\nsound=false\n");
}

// A store on `path` whose first change cannot be written: exit code 0 when the settings
// hold anyway and it was said once for the two changes.
int keepsSettingsForTheRunWhenUnwritable(const std::string& path) {
  int lines = 0;
  SettingsStore store(path, [&lines](const std::string&) { ++lines; });
  store.setSound(false);
  store.setKeepOnTop(true);
  return store.settings() == Settings{false, true, false, std::nullopt} && lines == 1 ? 0 : 1;
}

TEST(SettingsStore, AReadOnlyFolderOrAFullDiskLeavesTheOldFileWhole) {
  const std::string old = "[Settings]\nsound=true\nunknown=kept\n";
  {
    TempFolder folder;
    ASSERT_TRUE(writeFile(folder / "settings.ini", bytesOf(old)));
    EXPECT_EQ(testing::runWhereFolderIsReadOnly(
                  folder.path(),
                  [&] { ::_exit(keepsSettingsForTheRunWhenUnwritable(folder / "settings.ini")); }),
              0);
    EXPECT_EQ(textOf(readFile(folder / "settings.ini").bytes), old);
    EXPECT_EQ(folder.names(), std::set<std::string>{"settings.ini"});
  }
  {
    // A disk with room for 16 bytes: the limit on a file's size stops the write as a full
    // disk does, part-way.
    TempFolder folder;
    ASSERT_TRUE(writeFile(folder / "settings.ini", bytesOf(old)));
    EXPECT_EQ(inChild([&] {
                std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not the end of the process
                const rlimit limit{16, 16};
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 100;
                return keepsSettingsForTheRunWhenUnwritable(folder / "settings.ini");
              }),
              0);
    EXPECT_EQ(textOf(readFile(folder / "settings.ini").bytes), old);
    EXPECT_EQ(folder.names(), std::set<std::string>{"settings.ini"});
  }
}

// Whether desktop-file-validate accepts the entry; nullopt when it is not installed.
std::optional<bool> validates(const std::string& entryPath) {
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0) return std::nullopt;
  const std::string command = "desktop-file-validate '" + entryPath + "'";
  return std::system(command.c_str()) == 0;
}

TEST(AutostartEntry, ValidatesForEveryKindOfPath) {
  TempFolder folder;
  const std::string entryPath = folder / "tibbo.desktop";
  for (const char* program :
       {"/usr/games/tibbo", "/opt/my pets/tibbo", "/opt/say \"hi\"/tibbo", "/opt/back\\slash/tibbo",
        "/opt/$HOME/`id`/tibbo", "/opt/100%/it's;(x)/tibbo"}) {
    const std::optional<std::string> text = settings::autostartEntryText(program);
    ASSERT_TRUE(text.has_value()) << program;
    ASSERT_TRUE(writeFile(entryPath, bytesOf(*text)));
    const std::optional<bool> valid = validates(entryPath);
    if (!valid.has_value()) GTEST_SKIP() << "desktop-file-validate is not installed";
    EXPECT_TRUE(*valid) << program << "\n" << *text;
  }
}

TEST(StartWithDesktop, WritesQueriesAndRemovesItsOwnEntryOnly) {
  TempFolder folder;
  const ScopedVariable configHome("XDG_CONFIG_HOME", folder.path().c_str());
  const std::string entryPath = folder / "autostart/tibbo.desktop";
  EXPECT_FALSE(startsWithDesktop());
  EXPECT_TRUE(setStartWithDesktop(false)) << "nothing to remove";

  ASSERT_TRUE(setStartWithDesktop(true));
  EXPECT_TRUE(startsWithDesktop());
  const std::string written = textOf(readFile(entryPath).bytes);
  EXPECT_NE(written.find("\nExec=" + *settings::execValue(programPath()) + "\n"), std::string::npos)
      << written;
  if (const std::optional<bool> valid = validates(entryPath)) {
    EXPECT_TRUE(*valid) << written;
  }
  EXPECT_EQ(fs::status(folder / "autostart").permissions() & fs::perms::all, fs::perms::owner_all);
  ASSERT_TRUE(setStartWithDesktop(false));
  EXPECT_FALSE(startsWithDesktop());
  EXPECT_FALSE(fileExists(entryPath));

  // Entries of that name that the pet did not write: the query tells what they do, and
  // they are left where they are.
  const std::string theirs = "[Desktop Entry]\nType=Application\nName=Tibbo\nExec=tibbo\n";
  ASSERT_TRUE(writeFile(entryPath, bytesOf(theirs)));
  EXPECT_TRUE(startsWithDesktop());
  EXPECT_FALSE(setStartWithDesktop(false));
  EXPECT_EQ(textOf(readFile(entryPath).bytes), theirs);
  ASSERT_TRUE(writeFile(entryPath, bytesOf(theirs + "Hidden=true\n")));
  EXPECT_FALSE(startsWithDesktop());
  EXPECT_TRUE(setStartWithDesktop(false));
  EXPECT_EQ(textOf(readFile(entryPath).bytes), theirs + "Hidden=true\n");
  // Checking it again puts the pet's own entry in place of the hidden one.
  ASSERT_TRUE(setStartWithDesktop(true));
  EXPECT_TRUE(startsWithDesktop());
  EXPECT_EQ(folder.names(), (std::set<std::string>{"autostart"}));
}

}  // namespace
}  // namespace tibbo::platform
