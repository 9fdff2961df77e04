/*
 * Finds the playable samples of a RIFF/WAVE file without copying them. readWav walks the chunks
 * from offset 12, hands the first "fmt " body to readFormat, and keeps the first "data" body as a
 * view into the file's bytes. readFormat picks the sample format and frame size, and readWav then
 * trims the data to whole frames. Each refused case gives a WavSound whose samples are empty and
 * whose refusal is a short reason.
 */
#include "platform/wav_file.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace tibbo::platform {
namespace {

// The 12-byte RIFF header, an 8-byte chunk header and the 16-byte basic format body: 12 + 8 + 16 =
// 36.
constexpr std::size_t minimumFileBytes = 36;
constexpr std::size_t firstChunk = 12;
constexpr std::size_t chunkHeaderBytes = 8;
constexpr std::size_t basicFormatBytes = 16;
// The extensible body carries its sub-format from offset 24, the offset readFormat reads the real
// tag from.
constexpr std::size_t extensibleFormatBytes = 40;
constexpr std::uint16_t pcmTag = 1;
constexpr std::uint16_t floatTag = 3;
constexpr std::uint16_t extensibleTag = 0xFFFE;

std::uint16_t u16(ByteView bytes, std::size_t at) { return littleEndian16(bytes, at); }
std::uint32_t u32(ByteView bytes, std::size_t at) { return littleEndian32(bytes, at); }
// Reads 4 bytes at `at` without checking bounds; the minimum size and the loop's 8-byte condition
// keep every call inside the file.
bool named(ByteView b, std::size_t at, const char* name) {
  return std::memcmp(b.data() + at, name, 4) == 0;
}

struct Format {
  SampleFormat sampleFormat;
  // frameBytes is the block alignment, the bytes of one sample for every channel.
  int channels, rate, frameBytes;
};

// The "fmt " chunk's body, or nothing for a format we don't play.
std::optional<Format> readFormat(ByteView body) {
  if (body.size() < basicFormatBytes) return std::nullopt;
  std::uint16_t tag = u16(body, 0);
  const int channels = u16(body, 2);
  const std::uint32_t rate = u32(body, 4);
  const int blockAlign = u16(body, 12);
  const int bits = u16(body, 14);
  if (tag == extensibleTag) {
    // The sub-format's first two bytes are the tag the format would have had.
    if (body.size() < extensibleFormatBytes) return std::nullopt;
    tag = u16(body, 24);
  }
  if (channels < 1 || channels > 2 || rate < minSampleRate || rate > maxSampleRate)
    return std::nullopt;
  std::optional<SampleFormat> format;
  if (tag == pcmTag && bits == 8) format = SampleFormat::unsigned8;
  if (tag == pcmTag && bits == 16) format = SampleFormat::signed16;
  if (tag == pcmTag && bits == 24) format = SampleFormat::signed24;
  if (tag == pcmTag && bits == 32) format = SampleFormat::signed32;
  if (tag == floatTag && bits == 32) format = SampleFormat::float32;
  // The alignment must match the declared size exactly: stereo 16-bit needs 2 * 16 / 8 = 4, and
  // anything else is refused.
  if (!format || blockAlign != channels * bits / 8) return std::nullopt;
  return Format{*format, channels, static_cast<int>(rate), blockAlign};
}

WavSound refused(std::string_view why) {
  WavSound sound;
  sound.refusal = why;
  return sound;
}

}  // namespace

WavSound readWav(ByteView file) {
  if (file.size() < minimumFileBytes || !named(file, 0, "RIFF") || !named(file, 8, "WAVE"))
    return refused("it is not a WAV file");
  std::optional<Format> format;
  bool formatSeen = false;
  ByteView data;
  bool dataSeen = false;
  std::size_t at = firstChunk;
  // Stops once both chunks are found or fewer than 8 bytes remain; because of the break below,
  // `at` never passes the end, so the subtraction cannot wrap.
  while (!(formatSeen && dataSeen) && file.size() - at >= chunkHeaderBytes) {
    const std::uint32_t size = u32(file, at + 4);
    const std::size_t body = at + chunkHeaderBytes;
    const std::size_t available = file.size() - body;
    if (named(file, at, "fmt ") && !formatSeen) {
      // A format chunk must fit whole, while a data chunk may be cut short and keeps what the file
      // holds.
      if (size > available) return refused("its format is cut short");
      format = readFormat(file.subspan(body, size));
      formatSeen = true;
    } else if (named(file, at, "data") && !dataSeen) {
      data = file.subspan(body, std::min<std::size_t>(size, available));
      dataSeen = true;
    }
    // A chunk that reaches or claims past the end ends the walk; otherwise body + size + 1 is at
    // most file.size().
    if (size >= available) break;
    // A chunk at 12 of size 17 puts the next one at 12 + 8 + 17 + 1 = 38.
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
  if (!formatSeen) return refused("it has no format");
  if (!format)
    return refused(
        "its format is not one the pet plays (PCM of 8, 16, 24 or 32 bits or 32-bit float; one "
        "or two channels; 4000 to 192000 Hz)");
  if (!dataSeen) return refused("it has no samples");
  // 1003 data bytes in 4-byte frames give 250 frames, so 1000 bytes are kept.
  const std::size_t wholeFrames = data.size() / static_cast<std::size_t>(format->frameBytes);
  WavSound sound;
  sound.format = format->sampleFormat;
  sound.channels = format->channels;
  sound.rate = format->rate;
  sound.samples = data.first(wholeFrames * static_cast<std::size_t>(format->frameBytes));
  // A data chunk shorter than one frame still counts as having no samples.
  if (sound.samples.empty()) sound.refusal = "it has no samples";
  return sound;
}

}  // namespace tibbo::platform
