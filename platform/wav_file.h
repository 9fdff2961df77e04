#pragma once
// The sound files the pet plays: RIFF/WAVE files, walked chunk by chunk within their bytes.
#include <cstdint>
#include <string_view>

#include "common/bytes.h"

namespace tibbo::platform {

enum class SampleFormat { unsigned8, signed16, signed24, signed32, float32 };

struct WavSound {
  SampleFormat format = SampleFormat::signed16;
  int channels = 0;
  int rate = 0;
  ByteView samples;          // whole sample frames only, within the file's bytes
  std::string_view refusal;  // why there are no samples, in a few words, for a person
  explicit operator bool() const { return !samples.empty(); }
};

// Rates from telephone to studio quality; anything outside is no sound we play.
inline constexpr int minSampleRate = 4000;
inline constexpr int maxSampleRate = 192000;

// The sound in a WAV file: at least 36 bytes, "RIFF" at 0 and "WAVE" at 8, then chunks from
// offset 12 (odd sizes padded to even) until "fmt " and "data" are both found. PCM of 8,
// 16, 24 or 32 bits, 32-bit float, or the extensible format of either; one or two
// channels. A data chunk that claims more than the file holds gives what it holds. Any
// other file, an unknown format, or no samples gives an empty sound. Nothing outside
// `file` is ever read.
WavSound readWav(ByteView file);

}  // namespace tibbo::platform
