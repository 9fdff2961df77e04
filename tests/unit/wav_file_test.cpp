// Walking WAV files: the formats we play, chunks in any order, and nothing read beyond the
// file's bytes however its sizes lie.
#include "platform/wav_file.h"

#include <gtest/gtest.h>

#include <string>

namespace tibbo::platform {
namespace {

void append32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void append16(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void appendChunk(Bytes& b, const char* name, const Bytes& body, std::uint32_t claimedSize) {
  b.insert(b.end(), name, name + 4);
  append32(b, claimedSize);
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2) b.push_back(0);
}
void appendChunk(Bytes& b, const char* name, const Bytes& body) {
  appendChunk(b, name, body, static_cast<std::uint32_t>(body.size()));
}

Bytes formatBody(unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits,
                 unsigned extensibleTag = 0) {
  Bytes f;
  append16(f, tag);
  append16(f, channels);
  append32(f, rate);
  append32(f, rate * channels * bits / 8);
  append16(f, channels * bits / 8);
  append16(f, bits);
  if (tag == 0xFFFE) {
    append16(f, 22);  // extension size
    append16(f, bits);
    append32(f, channels == 2 ? 3 : 4);  // channel mask
    append16(f, extensibleTag);          // the sub-format's first two bytes
    const std::uint8_t rest[] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    f.insert(f.end(), std::begin(rest), std::end(rest));
  }
  return f;
}

Bytes wav(const std::vector<std::pair<std::string, Bytes>>& chunks) {
  Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (const auto& [name, body] : chunks) appendChunk(b, name.c_str(), body);
  const auto riffSize = static_cast<std::uint32_t>(b.size() - 8);
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<std::uint8_t>(riffSize >> (8 * i));
  return b;
}

const Bytes samples(400, 0x11);

TEST(WavFile, PlaysEachFormatWithItsChannelsAndRate) {
  struct Case {
    std::string what;
    Bytes format;
    SampleFormat expected;
    int channels, rate;
  };
  const Case cases[] = {
      {"8-bit", formatBody(1, 1, 8000, 8), SampleFormat::unsigned8, 1, 8000},
      {"16-bit stereo", formatBody(1, 2, 44100, 16), SampleFormat::signed16, 2, 44100},
      {"24-bit", formatBody(1, 1, 48000, 24), SampleFormat::signed24, 1, 48000},
      {"32-bit", formatBody(1, 2, 96000, 32), SampleFormat::signed32, 2, 96000},
      {"float", formatBody(3, 1, 22050, 32), SampleFormat::float32, 1, 22050},
      {"extensible 16-bit", formatBody(0xFFFE, 2, 44100, 16, 1), SampleFormat::signed16, 2, 44100},
      {"extensible float", formatBody(0xFFFE, 1, 44100, 32, 3), SampleFormat::float32, 1, 44100},
  };
  for (const Case& c : cases) {
    const Bytes file = wav({{"fmt ", c.format}, {"data", samples}});
    const WavSound sound = readWav(file);
    ASSERT_TRUE(sound) << c.what;
    EXPECT_EQ(sound.format, c.expected) << c.what;
    EXPECT_EQ(sound.channels, c.channels) << c.what;
    EXPECT_EQ(sound.rate, c.rate) << c.what;
    const std::size_t frame =
        static_cast<std::size_t>(c.channels) * (c.expected == SampleFormat::unsigned8  ? 1
                                                : c.expected == SampleFormat::signed16 ? 2
                                                : c.expected == SampleFormat::signed24 ? 3
                                                                                       : 4);
    EXPECT_EQ(sound.samples.size(), samples.size() / frame * frame) << "whole frames: " << c.what;
  }
}

TEST(WavFile, FindsItsChunksInAnyOrderPastOddSizedOnes) {
  const Bytes odd(7, 1);  // padded to eight
  const Bytes file = wav({{"LIST", odd},
                          {"data", samples},
                          {"junk", Bytes(3, 2)},
                          {"fmt ", formatBody(1, 1, 22050, 16)}});
  const WavSound sound = readWav(file);
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound.samples.size(), samples.size());
  EXPECT_EQ(sound.samples.data(), file.data() + 12 + 8 + 8 + 8) << "the data in place";
}

TEST(WavFile, PlaysWhatATruncatedDataChunkHolds) {
  Bytes file = wav({{"fmt ", formatBody(1, 2, 44100, 16)}});
  appendChunk(file, "data", Bytes(401, 3), 1u << 30);  // claims a gigabyte, holds 401 bytes
  const WavSound sound = readWav(file);
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound.samples.size(), 400u) << "whole frames of what is there";
  EXPECT_LE(sound.samples.data() + sound.samples.size(), file.data() + file.size());
}

TEST(WavFile, RefusesWhatItCannotPlay) {
  const Bytes format = formatBody(1, 1, 22050, 16);
  Bytes hugeFirst = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  appendChunk(hugeFirst, "LIST", Bytes(30, 0), 0xFFFFFFF0u);
  appendChunk(hugeFirst, "fmt ", format);
  appendChunk(hugeFirst, "data", samples);
  Bytes fmtPastEnd = wav({{"data", samples}});
  appendChunk(fmtPastEnd, "fmt ", Bytes(format.begin(), format.begin() + 10), 16);
  const Bytes shortFile = wav({{"fmt ", format}});
  Bytes notWave = wav({{"fmt ", format}, {"data", samples}});
  notWave[8] = 'A';
  struct Case {
    std::string what;
    Bytes file;
  };
  const Case cases[] = {
      {"empty", {}},
      {"under 36 bytes", Bytes(shortFile.begin(), shortFile.begin() + 35)},
      {"not RIFF", Bytes(64, 'x')},
      {"not WAVE", notWave},
      {"no data chunk", wav({{"fmt ", format}, {"LIST", samples}})},
      {"no format chunk", wav({{"data", samples}})},
      {"empty data", wav({{"fmt ", format}, {"data", {}}})},
      {"a format cut short by the end", fmtPastEnd},
      {"a huge size before the format", hugeFirst},
      {"ADPCM", wav({{"fmt ", formatBody(2, 1, 22050, 4)}, {"data", samples}})},
      {"three channels", wav({{"fmt ", formatBody(1, 3, 22050, 16)}, {"data", samples}})},
      {"12 bits", wav({{"fmt ", formatBody(1, 1, 22050, 12)}, {"data", samples}})},
      {"64-bit float", wav({{"fmt ", formatBody(3, 1, 22050, 64)}, {"data", samples}})},
      {"rate of 100", wav({{"fmt ", formatBody(1, 1, 100, 16)}, {"data", samples}})},
      {"extensible of something else",
       wav({{"fmt ", formatBody(0xFFFE, 1, 44100, 16, 2)}, {"data", samples}})},
  };
  for (const Case& c : cases) EXPECT_FALSE(readWav(c.file)) << c.what;
}

}  // namespace
}  // namespace tibbo::platform
