#pragma once
// The program's texts and paths are UTF-8; Windows' own calls take UTF-16.
#include <windows.h>

#include <string>
#include <string_view>

namespace tibbo::platform {

// UTF-8 as UTF-16. Bytes that are no UTF-8 give the empty text, which no file bears.
inline std::wstring wideText(std::string_view text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                         static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                      wide.data(), length);
  return wide;
}

inline std::string narrowText(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length,
                      nullptr, nullptr);
  return narrow;
}

// The path made absolute, as Windows' own calls would take it; empty if it cannot be.
inline std::wstring fullPath(const std::wstring& path) {
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return {};
  full.resize(length);
  return full;
}

// A path as Windows' file calls take it. One too long for the classic calls (MAX_PATH) is
// made absolute and given the "\\?\" form, which reaches any length; shorter ones are left
// as they are, relative or not, so that they mean what they would anywhere else.
inline std::wstring widePath(std::string_view path) {
  std::wstring wide = wideText(path);
  constexpr std::size_t classicLimit = MAX_PATH - 12;  // room for a folder's 8.3 name
  if (wide.size() < classicLimit || wide.starts_with(L"\\\\?\\")) return wide;
  const std::wstring full = fullPath(wide);
  if (full.empty()) return wide;
  if (full.starts_with(L"\\\\.\\")) return full;  // a device: no file of any length
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace tibbo::platform
