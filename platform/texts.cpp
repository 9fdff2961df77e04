/*
 * Writes numbers as text, joins two texts, fills "%s" placeholders in turn and folds line breaks
 * into spaces; each function builds a new string and keeps no state.
 */
#include "platform/texts.h"

#include <cstdio>

namespace tibbo::platform {

std::string numberToText(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return text;
}

std::string numberToText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.13g", value);
  return text;
}

std::string joinTexts(std::string_view first, std::string_view second) {
  std::string joined;
  joined.reserve(first.size() + second.size());
  joined.append(first).append(second);
  return joined;
}

std::string withTexts(std::string_view format, std::initializer_list<std::string_view> texts) {
  std::string text;
  const std::string_view* next = texts.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    // Only "%s" and "%%" are read; any other "%" pair and a trailing "%" are copied as they are.
    if (format[i] == '%' && i + 1 < format.size() &&
        (format[i + 1] == 's' || format[i + 1] == '%')) {
      if (format[i + 1] == '%') {
        text += '%';
      } else if (next != texts.end()) {
        text.append(*next++);
      }
      // Skips the placeholder's second character, which has already been handled.
      ++i;
    } else {
      text += format[i];
    }
  }
  return text;
}

std::string onOneLine(std::string_view text) {
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      // CR LF becomes a single space, but each other break counts alone: "a\n\nb" gives "a  b".
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      line += ' ';
    } else {
      line += text[i];
    }
  }
  return line;
}

}  // namespace tibbo::platform
