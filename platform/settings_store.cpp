/*
 * Holds the user's settings for the run, backed by one settings file. The constructor reads it
 * once; each setter copies the settings, changes one field and passes the copy to change(), which
 * writes the whole file only when something differs. Unknown keys survive because the read file is
 * kept and handed back to settingsText on every write. Read failures and the first write failure
 * go to the report callback, prefixed by the program's name.
 */
#include "platform/settings_store.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "common/bytes.h"
#include "platform/failure_report.h"
#include "platform/files.h"
#include "platform/texts.h"
#include "platform/translation.h"
#include "platform/user_settings.h"

namespace tibbo::platform {
namespace {

// The folder part of a path, without its separator ("" for a bare name).
std::string folderOf(const std::string& path) {
  // Example: "a/b/s.ini" gives "a/b" and "s.ini" gives ""; either separator counts.
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

// A line as the program says it, in the user's language after its name. The reasons in
// brackets come from the readers, in English.
std::string said(const char* format, std::initializer_list<std::string_view> texts) {
  return "tibbo: " + withTexts(format, texts);
}

void toStandardError(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

}  // namespace

SettingsStore::SettingsStore(std::string path, Report report)
    : path_(std::move(path)), report_(std::move(report)) {
  // An empty path reads nothing and reports nothing, leaving the defaults in force.
  if (path_.empty()) return;
  const FileRead read = readFile(path_, maxSettingsFileBytes);
  // A missing file is the normal first run, so it is not reported.
  if (read.failure == ReadFailure::missing) return;  // nothing chosen yet
  if (!read) {
    report_(said(translated("cannot read the settings file %s (%s); the defaults are used."),
                 {path_, readFailureText(read)}));
    return;
  }
  const Bytes& bytes = read.bytes;
  settings::SettingsReading reading =
      settings::readSettings({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  // The settings are taken even when a problem is reported, since readSettings fills the damaged
  // parts with defaults.
  settings_ = reading.settings;
  // Kept so that later writes preserve the lines the file already had.
  file_ = std::move(reading.file);
  if (!reading.problem.empty()) {
    report_(
        said(translated("the settings file %s is damaged (%s); the defaults are used for that."),
             {path_, reading.problem}));
  }
}

void SettingsStore::setSound(bool on) {
  settings::Settings changed = settings_;
  changed.sound = on;
  change(changed);
}

void SettingsStore::setKeepOnTop(bool on) {
  settings::Settings changed = settings_;
  changed.keepOnTop = on;
  change(changed);
}

void SettingsStore::setRememberPlace(bool on) {
  settings::Settings changed = settings_;
  changed.rememberPlace = on;
  change(changed);
}

void SettingsStore::setPlace(const settings::SavedPlace& place) {
  // With remembering off, the place changes in memory only and nothing is written; turning
  // remembering on later goes through change() and writes the place held here.
  if (!settings_.rememberPlace) {
    settings_.place = place;
    return;
  }
  settings::Settings changed = settings_;
  changed.place = place;
  change(changed);
}

void SettingsStore::change(const settings::Settings& changed) {
  // An unchanged setting writes nothing, so repeated calls with the same value cost no disk
  // access.
  if (changed == settings_) return;
  settings_ = changed;
  const std::string text = settings::settingsText(file_, settings_);
  const ByteView bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  const std::string folder = folderOf(path_);
  // Short-circuits: with no path nothing is tried, and a folder that cannot be made skips the
  // write.
  const bool kept =
      !path_.empty() && (folder.empty() || makeFolders(folder)) && replaceFile(path_, bytes, 0);
  // The failure is reported once per store; later failed writes still leave the settings in
  // memory.
  if (!kept && !toldCannotKeep_) {
    toldCannotKeep_ = true;
    report_(said(translated("cannot write the settings file %s; settings hold for this run only."),
                 {path_.empty() ? translated("(the system names no folder for it)") : path_}));
  }
}

SettingsStore userSettingsStore() { return SettingsStore(settingsFilePath(), toStandardError); }

}  // namespace tibbo::platform
