/*
 * Converts between the program's UTF-8 text and the UTF-16 that Windows calls take, each direction
 * in two passes: one call measures the result's length, a second fills a string of exactly that
 * size.
 */
#pragma once
// The program's texts are UTF-8; Windows' own calls take UTF-16.
#include <windows.h>

#include <string>
#include <string_view>

namespace tibbo::platform {

inline std::wstring toUtf16(std::string_view text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  // A size of zero or less means the conversion failed, and the result is then the empty string.
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0)
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

inline std::string toUtf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0)
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size,
                        nullptr, nullptr);
  return narrow;
}

}  // namespace tibbo::platform
