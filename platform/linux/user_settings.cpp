#include "platform/user_settings.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "common/bytes.h"
#include "platform/files.h"
#include "settings/desktop_entry.h"

namespace tibbo::platform {
namespace {

// The user's home folder: $HOME, or the password database's when $HOME is unset.
std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

// The user's configuration folder. A relative $XDG_CONFIG_HOME is to be ignored, as the
// base directory rules say.
std::string configFolder() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
    return config;
  const std::string home = homeFolder();
  return home.empty() ? std::string() : home + "/.config";
}

std::string autostartEntryPath() {
  const std::string config = configFolder();
  return config.empty() ? std::string() : config + "/autostart/tibbo.desktop";
}

std::string textOf(const Bytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

constexpr std::uint64_t maxEntryBytes = 64u << 10;

}  // namespace

std::string settingsFilePath() {
  const std::string config = configFolder();
  return config.empty() ? std::string() : config + "/tibbo/settings.ini";
}

bool makeFolders(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) == 0)
    return !path.empty() && S_ISDIR(info.st_mode);
  const std::size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash))) return false;
  // 0700: the base directory rules' mode for the folders a program makes there.
  return (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) &&
         ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string programPath() {
  std::string path(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return {};
  path.resize(static_cast<std::size_t>(length));
  // A program replaced while it runs (an upgrade) is named "... (deleted)"; the new one
  // under its name is the one to start.
  constexpr std::string_view replaced = " (deleted)";
  if (path.ends_with(replaced) && !fileExists(path)) path.resize(path.size() - replaced.size());
  return path;
}

bool startsWithDesktop() {
  const std::string entry = autostartEntryPath();
  return !entry.empty() &&
         settings::entryStartsAProgram(textOf(readFile(entry, maxEntryBytes).bytes));
}

bool setStartWithDesktop(bool start) {
  const std::string entry = autostartEntryPath();
  if (entry.empty()) return false;
  if (start) {
    const std::optional<std::string> text = settings::autostartEntryText(programPath());
    if (!text.has_value() || !makeFolders(entry.substr(0, entry.rfind('/')))) return false;
    const ByteView bytes(reinterpret_cast<const std::uint8_t*>(text->data()), text->size());
    return replaceFile(entry, bytes, 0);
  }
  if (!fileExists(entry)) return true;
  const std::string text = textOf(readFile(entry, maxEntryBytes).bytes);
  if (!settings::entryWrittenByThePet(text)) return !settings::entryStartsAProgram(text);
  return ::unlink(entry.c_str()) == 0 || errno == ENOENT;
}

}  // namespace tibbo::platform
