#pragma once
// The user's choices as the settings file holds them: which keys, what values they may
// take, and what is said of a file that holds something else.
#include <optional>
#include <string>
#include <string_view>

#include "settings/key_file.h"
#include "settings/window_place.h"

namespace tibbo::settings {

// The defaults are the pet as it is without a settings file.
struct Settings {
  bool sound = true;
  bool keepOnTop = false;
  bool rememberPlace = false;
  std::optional<SavedPlace> place;  // where the window was last put, if it was kept
  bool operator==(const Settings&) const = default;
};

// Numbers past these are no screen's: a file that holds them is damaged.
inline constexpr int farthestCoordinate = 1 << 20;
inline constexpr int widestMonitor = 1 << 16;

// What a file's text says. What is damaged (a file that is no key file, a key of the wrong
// type, a number no screen has, a place with parts missing) keeps its default, and
// `problem` says what it was in a few words ("sound is not true or false"); it is empty
// when everything was read. Keys the file lacks are simply the defaults.
struct SettingsReading {
  Settings settings;
  KeyFile file;  // the file's lines, kept for writing back (empty if it was no key file)
  std::string problem;
};
SettingsReading readSettings(std::string_view text);

// `file` (the lines read, or none) with the settings' keys set to `settings` (the place's
// removed when there is none): everything else in it stays as it was, and the text reads
// back as `settings` without a problem.
std::string settingsText(KeyFile file, const Settings& settings);

}  // namespace tibbo::settings
