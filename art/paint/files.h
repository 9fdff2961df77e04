// Writing what the generators make into the build's folders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace tibbo::art {

// Writes the bytes as the whole file (the folder must exist), replacing what was there.
// Throws std::runtime_error when the file cannot be opened or written in full.
void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace tibbo::art
