#include "platform/translation.h"

#include <windows.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/language_names.h"
#include "platform/message_catalogue.h"
#include "platform/windows/carried_catalogues.h"

namespace tibbo::platform {
namespace {

// The user's languages, most wanted first: the UI languages Windows lists for the user, as
// "zh-CN", "en-US" and so on.
std::vector<std::string> userInterfaceLanguages() {
  ULONG count = 0;
  ULONG length = 0;
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &length) || length == 0)
    return {};
  std::wstring names(length, L'\0');
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &length)) return {};
  std::vector<std::string> languages;
  // One name after another, each ending with a NUL, and an empty one at the end.
  for (std::size_t at = 0; at < names.size() && names[at] != L'\0';) {
    const std::size_t end = names.find(L'\0', at);
    std::string name;
    // Language names are ASCII; anything else cannot name one of ours.
    for (wchar_t c : std::wstring_view(names).substr(at, end - at))
      name += c < 0x80 ? static_cast<char>(c) : '?';
    languages.push_back(name);
    if (end == std::wstring::npos) break;
    at = end + 1;
  }
  return languages;
}

// LANGUAGE as gettext reads it ("zh_CN:en"), which wins when it is set, as on Linux; then
// the user's UI languages. Unlike LANG, which other tools' shells set on Windows, it is only
// ever set to choose a program's language.
std::vector<std::string> wantedLanguages() {
  std::vector<std::string> languages;
  if (const char* list = std::getenv("LANGUAGE"); list != nullptr) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      if (colon != 0) languages.emplace_back(rest.substr(0, colon));
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  for (std::string& language : userInterfaceLanguages()) languages.push_back(std::move(language));
  return languages;
}

// The catalogue of the first wanted language that is English or has one; English when none.
MessageCatalogue chosenCatalogue() {
  for (const std::string& language : wantedLanguages()) {
    const std::optional<std::string> name = catalogueNameFor(language);
    if (!name) continue;
    for (const CarriedCatalogue& carried : carriedCatalogues)
      if (*name == carried.language) return MessageCatalogue(ByteView(carried.bytes, carried.size));
    return {};
  }
  return {};
}

}  // namespace

const char* translated(const char* english) {
  static const MessageCatalogue catalogue = chosenCatalogue();
  const char* translation = catalogue.find(english);
  return translation != nullptr ? translation : english;
}

}  // namespace tibbo::platform
