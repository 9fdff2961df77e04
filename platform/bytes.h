#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tibbo {

// A length and that many bytes; the empty buffer stands for "nothing" (a missing file,
// no picture, no sound).
using Bytes = std::vector<std::uint8_t>;

// Bytes borrowed from their owner (constant data, or a buffer the caller keeps alive).
using ByteView = std::span<const std::uint8_t>;

// Little-endian numbers inside a file's bytes; the caller has checked that they lie inside.
inline std::uint16_t littleEndian16(ByteView bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
inline std::uint32_t littleEndian32(ByteView bytes, std::size_t at) {
  return static_cast<std::uint32_t>(littleEndian16(bytes, at)) |
         static_cast<std::uint32_t>(littleEndian16(bytes, at + 2)) << 16;
}

}  // namespace tibbo
