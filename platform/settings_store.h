#pragma once
// The user's settings for the run: read once at start, written whenever one changes and
// at the end of a drag, and said once on standard error when they cannot be read or kept.
#include <functional>
#include <string>

#include "settings/key_file.h"
#include "settings/settings_file.h"

namespace tibbo::platform {

// Settings files past this are no settings file the pet wrote; they are not read at all.
inline constexpr std::uint64_t maxSettingsFileBytes = 64u << 10;

class SettingsStore {
 public:
  // One line of English text, for standard error.
  using Report = std::function<void(const std::string& line)>;

  // Reads the file at `path`: missing, it is the defaults; damaged, the defaults stand for
  // what is damaged, one line goes to `report`, and the file is left as it is until a
  // setting changes. An empty path is nowhere to keep them.
  SettingsStore(std::string path, Report report);

  const settings::Settings& settings() const { return settings_; }

  // Each writes the file when the setting changes. A file that cannot be written leaves the
  // settings in force for this run, and says so on the first failure only.
  void setSound(bool on);
  void setKeepOnTop(bool on);
  void setRememberPlace(bool on);
  // At the end of a drag: where the window now is. Written only while rememberPlace is on
  // (a user who never chose it gets no file); kept for the run either way, so that turning
  // it on keeps the place the window was last put.
  void setPlace(const settings::SavedPlace& place);

 private:
  void change(const settings::Settings& changed);

  std::string path_;
  Report report_;
  settings::Settings settings_;
  settings::KeyFile file_;  // the lines read, whose unknown keys every write keeps
  bool toldCannotKeep_ = false;
};

// The user's own store (settingsFilePath()), its lines going to standard error.
SettingsStore userSettingsStore();

}  // namespace tibbo::platform
