#pragma once
// WAV files made up in memory, chunk by chunk, for the tests of the reader and the player.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/bytes.h"

namespace tibbo::testing {

inline void appendChunk(Bytes& b, const char* name, const Bytes& body, std::uint32_t claimedSize) {
  b.insert(b.end(), name, name + 4);
  appendLittleEndian32(b, claimedSize);
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2) b.push_back(0);
}
inline void appendChunk(Bytes& b, const char* name, const Bytes& body) {
  appendChunk(b, name, body, static_cast<std::uint32_t>(body.size()));
}

inline Bytes formatBody(unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits,
                        unsigned extensibleTag = 0) {
  Bytes f;
  appendLittleEndian16(f, tag);
  appendLittleEndian16(f, channels);
  appendLittleEndian32(f, rate);
  appendLittleEndian32(f, rate * channels * bits / 8);
  appendLittleEndian16(f, channels * bits / 8);
  appendLittleEndian16(f, bits);
  if (tag == 0xFFFE) {
    appendLittleEndian16(f, 22);  // extension size
    appendLittleEndian16(f, bits);
    appendLittleEndian32(f, channels == 2 ? 3 : 4);  // channel mask
    appendLittleEndian16(f, extensibleTag);          // the sub-format's first two bytes
    const std::uint8_t rest[] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    f.insert(f.end(), std::begin(rest), std::end(rest));
  }
  return f;
}

inline Bytes wav(const std::vector<std::pair<std::string, Bytes>>& chunks) {
  Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (const auto& [name, body] : chunks) appendChunk(b, name.c_str(), body);
  const auto riffSize = static_cast<std::uint32_t>(b.size() - 8);
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<std::uint8_t>(riffSize >> (8 * i));
  return b;
}

// A whole 16-bit mono PCM file of `seconds` of silence at 8000 samples a second.
inline Bytes silentWav(int seconds) {
  return wav({{"fmt ", formatBody(1, 1, 8000, 16)},
              {"data", Bytes(static_cast<std::size_t>(seconds) * 16000, 0)}});
}

}  // namespace tibbo::testing
