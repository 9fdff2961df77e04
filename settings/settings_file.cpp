/*
 * Turns settings file text into Settings and back. readSettings parses the text with KeyFile,
 * reads the three choices from the Settings group and the place from the Place group, and adds a
 * few words to one comma-separated problem for each damaged value, which keeps its default.
 * settingsText takes the KeyFile that was read, sets each choice's key, and either sets or removes
 * the six place keys, so lines it does not know stay where they were. The key names and ranges
 * below serve both directions, so text written here reads back without a problem.
 */
#include "settings/settings_file.h"

#include <charconv>
#include <cstddef>
#include <vector>

namespace tibbo::settings {
namespace {

constexpr std::string_view choicesGroup = "Settings";
constexpr std::string_view soundKey = "sound";
constexpr std::string_view keepOnTopKey = "keep-on-top";
constexpr std::string_view rememberPlaceKey = "remember-place";

constexpr std::string_view placeGroup = "Place";
// One key of the Place group: its name, which int of SavedPlace it fills (through partOf), and the
// inclusive range a read value must fall in.
struct PlaceKey {
  std::string_view name;
  int ScreenRect::*monitorPart;  // null for the corner's x and y
  int least, most;
};
// Read and written in this order, so "lacks" names the first missing key in this order: a file
// with only x and y reports monitor-x.
const PlaceKey placeKeys[] = {
    {"x", nullptr, -farthestCoordinate, farthestCoordinate},
    {"y", nullptr, -farthestCoordinate, farthestCoordinate},
    {"monitor-x", &ScreenRect::x, -farthestCoordinate, farthestCoordinate},
    {"monitor-y", &ScreenRect::y, -farthestCoordinate, farthestCoordinate},
    {"monitor-width", &ScreenRect::width, 1, widestMonitor},
    {"monitor-height", &ScreenRect::height, 1, widestMonitor},
};

// Finds the key's int in place: monitor keys go through the member pointer, and any other key
// counts as the corner's y unless it is named x.
int& partOf(SavedPlace& place, const PlaceKey& key) {
  if (key.monitorPart != nullptr) return place.monitor.*key.monitorPart;
  return key.name == "x" ? place.corner.x : place.corner.y;
}

// As GLib-style key files write them: true and false, or 1 and 0.
std::optional<bool> truthOf(std::string_view text) {
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

// from_chars takes a leading minus but no plus sign or spaces, and the whole text must be used:
// "12px" stops at 'p' and fails, as do the empty text, a number past int's range, and a
// monitor-width of 0, since its least is 1.
std::optional<int> wholeNumberOf(std::string_view text, int least, int most) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number < least || number > most)
    return std::nullopt;
  return number;
}

// Several problems from one reading join into one text, such as "sound is not true or false, the
// place lacks y".
void addProblem(std::string& problems, const std::string& problem) {
  if (!problems.empty()) problems += ", ";
  problems += problem;
}

void readChoice(const KeyFile& file, std::string_view key, bool& choice, std::string& problems) {
  std::string text;
  // A missing key keeps the default and adds no problem; a present word such as "yes" also keeps
  // the default but is reported.
  if (!file.value(choicesGroup, key, text)) return;
  if (const std::optional<bool> truth = truthOf(text))
    choice = *truth;
  else
    addProblem(problems, std::string(key) + " is not true or false");
}

// All of the place or none of it: a corner without its monitor cannot be checked.
std::optional<SavedPlace> readPlace(const KeyFile& file, std::string& problems) {
  SavedPlace place;
  std::vector<std::string_view> missing, damaged;
  for (const PlaceKey& key : placeKeys) {
    std::string text;
    if (!file.value(placeGroup, key.name, text)) {
      missing.push_back(key.name);
    } else if (const std::optional<int> number = wholeNumberOf(text, key.least, key.most)) {
      partOf(place, key) = *number;
    } else {
      damaged.push_back(key.name);
    }
  }
  // The place is simply absent only when all six keys are; otherwise damaged values are reported
  // before missing ones, and either drops the whole place.
  if (missing.size() == std::size(placeKeys)) return std::nullopt;  // no place was kept
  if (!damaged.empty()) {
    std::string names;
    // Damaged x and monitor-width give "the place's x monitor-width is no screen coordinate".
    for (const std::string_view name : damaged) names.append(names.empty() ? "" : " ").append(name);
    addProblem(problems, "the place's " + names + " is no screen coordinate");
    return std::nullopt;
  }
  if (!missing.empty()) {
    addProblem(problems, "the place lacks " + std::string(missing.front()));
    return std::nullopt;
  }
  return place;
}

}  // namespace

SettingsReading readSettings(std::string_view text) {
  SettingsReading reading;
  std::string notKeyFile;
  // Text that is no key file leaves an empty KeyFile, so the settings keep their defaults and a
  // later write starts from no lines.
  reading.file = KeyFile::parse(text, notKeyFile);
  if (!notKeyFile.empty()) {
    reading.problem = "it is not a settings file (" + notKeyFile + ")";
    return reading;
  }
  Settings& settings = reading.settings;
  readChoice(reading.file, soundKey, settings.sound, reading.problem);
  readChoice(reading.file, keepOnTopKey, settings.keepOnTop, reading.problem);
  readChoice(reading.file, rememberPlaceKey, settings.rememberPlace, reading.problem);
  // The place is read whatever rememberPlace says, and a damaged choice does not stop the later
  // ones from being read.
  settings.place = readPlace(reading.file, reading.problem);
  return reading;
}

// The file is taken by value, so the caller's lines are untouched by the setValue calls below.
std::string settingsText(KeyFile file, const Settings& settings) {
  const auto word = [](bool truth) { return truth ? "true" : "false"; };
  file.setValue(choicesGroup, soundKey, word(settings.sound));
  file.setValue(choicesGroup, keepOnTopKey, word(settings.keepOnTop));
  file.setValue(choicesGroup, rememberPlaceKey, word(settings.rememberPlace));
  // The default SavedPlace is there only so partOf has something to point into; it is never
  // written, as the loop removes the keys when there is no place.
  SavedPlace place = settings.place.value_or(SavedPlace{});
  for (const PlaceKey& key : placeKeys) {
    // No place: a damaged one's remains go, or every later start would say so again.
    if (settings.place.has_value())
      file.setValue(placeGroup, key.name, std::to_string(partOf(place, key)));
    else
      file.removeValues(placeGroup, key.name);
  }
  return file.text();
}

}  // namespace tibbo::settings
