#pragma once
// Bytes and the numbers inside them: shared by the program, the skin engine,
// the artwork generators, the fuzzers and the tests, and so dependent on nothing of theirs.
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

// A big-endian one, as PNG writes its numbers.
inline std::uint32_t bigEndian32(ByteView bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 |
         static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// The 4 bytes of a 32-bit integer, least significant first.
inline Bytes intToBytes(std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
          static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
}

// Little-endian numbers written into bytes: at a place the caller has made room for, or at
// the end.
inline void storeLittleEndian16(Bytes& bytes, std::size_t at, unsigned value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
inline void storeLittleEndian32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  storeLittleEndian16(bytes, at, value & 0xFFFF);
  storeLittleEndian16(bytes, at + 2, value >> 16);
}
inline void appendLittleEndian16(Bytes& bytes, unsigned value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}
inline void appendLittleEndian32(Bytes& bytes, std::uint32_t value) {
  appendLittleEndian16(bytes, value & 0xFFFF);
  appendLittleEndian16(bytes, value >> 16);
}

}  // namespace tibbo
