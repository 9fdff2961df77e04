#include "settings/desktop_entry.h"

#include <algorithm>

#include "settings/key_file.h"

namespace tibbo::settings {
namespace {

constexpr std::string_view entryGroup = "Desktop Entry";
// The mark of an entry the pet wrote. Keys starting with X- are the format's room for a
// program's own.
constexpr std::string_view writtenByThePetKey = "X-Tibbo-Start-With-Desktop";

// Characters that make an argument need quotes, as the format lists them.
constexpr std::string_view reservedCharacters = " \t\n\"'\\><~|&;$*?#()`";
// Characters that need a backslash inside the quotes.
constexpr std::string_view escapedInQuotes = "\"`$\\";

bool isControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

std::optional<KeyFile> entryOf(std::string_view text) {
  std::string problem;
  KeyFile file = KeyFile::parse(text, problem);
  if (!problem.empty()) return std::nullopt;
  return file;
}

}  // namespace

std::optional<std::string> execValue(std::string_view programPath) {
  if (programPath.empty() || std::any_of(programPath.begin(), programPath.end(), isControl) ||
      !isUtf8(programPath))
    return std::nullopt;

  const bool quoted = programPath.find_first_of(reservedCharacters) != std::string_view::npos;
  std::string argument;
  if (quoted) argument += '"';
  for (const char c : programPath) {
    if (quoted && escapedInQuotes.find(c) != std::string_view::npos) argument += '\\';
    argument += c;
    if (c == '%') argument += '%';  // a lone % would start a field code
  }
  if (quoted) argument += '"';
  // The value's own escapes are undone before the quotes are read: every backslash twice.
  std::string value;
  for (const char c : argument) {
    value += c;
    if (c == '\\') value += '\\';
  }
  return value;
}

std::optional<std::string> autostartEntryText(std::string_view programPath) {
  const std::optional<std::string> exec = execValue(programPath);
  if (!exec.has_value()) return std::nullopt;
  return "[" + std::string(entryGroup) +
         "]\n"
         "Type=Application\n"
         "Name=Tibbo\n"
         "Icon=tibbo\n"
         "Exec=" +
         *exec +
         "\n"
         "Terminal=false\n"
         "# Written when Start with the desktop was checked; removed when it is unchecked.\n" +
         std::string(writtenByThePetKey) + "=true\n";
}

bool entryStartsAProgram(std::string_view text) {
  const std::optional<KeyFile> entry = entryOf(text);
  std::string value;
  if (!entry.has_value() || !entry->value(entryGroup, "Exec", value) || value.empty()) return false;
  return !(entry->value(entryGroup, "Hidden", value) && value == "true");
}

bool entryWrittenByThePet(std::string_view text) {
  const std::optional<KeyFile> entry = entryOf(text);
  std::string value;
  return entry.has_value() && entry->value(entryGroup, writtenByThePetKey, value) &&
         value == "true";
}

}  // namespace tibbo::settings
