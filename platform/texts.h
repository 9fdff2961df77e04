#pragma once
// The texts the pet builds: numbers written out, texts joined.
#include <string>
#include <string_view>

namespace tibbo::platform {

// Integers as "%d", doubles as "%.13g".
std::string numberToText(int value);
std::string numberToText(double value);

// Concatenation; an empty text counts as empty, the result is never null.
std::string joinTexts(std::string_view first, std::string_view second);

// The text for a single-line label: each line break (CR LF, CR or LF) a space.
std::string onOneLine(std::string_view text);

}  // namespace tibbo::platform
