#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace tibbo {

// A length and that many bytes; the empty buffer stands for "nothing" (a missing file,
// no picture, no sound).
using Bytes = std::vector<std::uint8_t>;

// Bytes borrowed from their owner (constant data, or a buffer the caller keeps alive).
using ByteView = std::span<const std::uint8_t>;

}  // namespace tibbo
