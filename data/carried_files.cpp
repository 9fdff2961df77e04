/*
 * Turns a carried file's 8-byte head into a view of the file behind it, without copying.
 */
#include "data/embedded.h"

namespace tibbo::data {

std::span<const std::uint8_t> carriedFileBytes(const std::uint8_t* carried) {
  std::uint32_t length = 0;  // after the 32-bit 1, little-endian
  // Reads bytes 7 down to 4, so byte 4 ends least significant: 0x10 0x27 0 0 gives 10000.
  for (std::size_t i = carriedHeadBytes; i > 4; --i) length = length << 8 | carried[i - 1];
  return {carried + carriedHeadBytes, length};
}

}  // namespace tibbo::data
