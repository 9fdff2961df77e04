#pragma once
// The texts the pet builds: numbers written out, texts joined.
#include <initializer_list>
#include <string>
#include <string_view>

namespace tibbo::platform {

// Integers as "%d", doubles as "%.13g".
std::string numberToText(int value);
std::string numberToText(double value);

// Concatenation; an empty text counts as empty, the result is never null.
std::string joinTexts(std::string_view first, std::string_view second);

// The format with each "%s" in turn replaced by the next text ("" once they run out) and
// "%%" by "%"; nothing else is read from it. For translated messages, whose placeholders
// msgfmt has checked against the English.
std::string withTexts(std::string_view format, std::initializer_list<std::string_view> texts);

// The text for a single-line label: each line break (CR LF, CR or LF) a space.
std::string onOneLine(std::string_view text);

}  // namespace tibbo::platform
