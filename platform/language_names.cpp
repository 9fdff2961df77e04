#include "platform/language_names.h"

#include <array>
#include <cctype>

namespace tibbo::platform {
namespace {

// The name without its encoding or variant, lower case, with '_' between its parts.
std::string plainName(std::string_view language) {
  language = language.substr(0, language.find_first_of(".@"));
  std::string name;
  for (char c : language)
    name += c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

std::optional<std::string> catalogueNameFor(std::string_view language) {
  const std::string name = plainName(language);
  if (name == "c" || name == "posix" || name == "en" || name.starts_with("en_")) return "";
  // Chinese in its simplified characters: China's and Singapore's, or the script named.
  constexpr std::array simplifiedChinese = {"zh_cn", "zh_sg", "zh_hans", "zh_hans_cn",
                                            "zh_hans_sg"};
  for (const char* simplified : simplifiedChinese)
    if (name == simplified) return "zh_CN";
  return std::nullopt;
}

}  // namespace tibbo::platform
