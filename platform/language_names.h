#pragma once
// Which of the pet's languages a user's language names: as gettext's variables give it
// (zh_CN.UTF-8, zh_SG, en_GB@euro, C) or as Windows does (zh-CN, zh-Hans-SG, en-US).
#include <optional>
#include <string>
#include <string_view>

namespace tibbo::platform {

// The catalogue's name (as in po/LINGUAS) for a language that has one: "zh_CN" for every
// Simplified Chinese (China, Singapore, Hans); "" for English and for C/POSIX, which are
// the texts as written; nothing for a language the pet does not speak, so that the next in
// the user's list may be tried.
std::optional<std::string> catalogueNameFor(std::string_view language);

}  // namespace tibbo::platform
