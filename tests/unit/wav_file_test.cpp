// Walking WAV files: the formats we play, chunks in any order, and nothing read beyond the
// file's bytes however its sizes lie.
#include "platform/wav_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fakes/wav_files.h"

namespace tibbo::platform {
namespace {

using namespace tibbo::testing;

// 400 bytes make whole frames for every case except 24-bit mono, whose 3-byte frames take 399 of
// them.
const Bytes samples(400, 0x11);

TEST(WavFile, PlaysEachFormatWithItsChannelsAndRate) {
  struct Case {
    std::string what;
    Bytes format;
    SampleFormat expected;
    int channels, rate;
  };
  // formatBody takes the format tag, channels, rate and bits, then, for the extensible tag 0xFFFE,
  // a sub-format: 1 is integer PCM and 3 is float.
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
    // Bytes per frame are the channels times 1, 2, 3 or 4 per sample; for example, 2 by 2 for
    // 16-bit stereo.
    const std::size_t frame =
        static_cast<std::size_t>(c.channels) * (c.expected == SampleFormat::unsigned8  ? 1
                                                : c.expected == SampleFormat::signed16 ? 2
                                                : c.expected == SampleFormat::signed24 ? 3
                                                                                       : 4);
    // A trailing partial frame is dropped: 24-bit mono keeps 133 frames, which is 399 bytes.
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
  // The offset is 12 for the RIFF header, 8 for the LIST header, 8 for its padded body and 8 for
  // the data header. The samples are a view into the file at byte 36, not a copy.
  EXPECT_EQ(sound.samples.data(), file.data() + 12 + 8 + 8 + 8) << "the data in place";
}

TEST(WavFile, PlaysWhatATruncatedDataChunkHolds) {
  Bytes file = wav({{"fmt ", formatBody(1, 2, 44100, 16)}});
  appendChunk(file, "data", Bytes(401, 3), 1u << 30);  // claims a gigabyte, holds 401 bytes
  const WavSound sound = readWav(file);
  ASSERT_TRUE(sound);
  // 401 bytes of 4-byte 16-bit stereo frames leave 100 frames, which is 400 bytes.
  EXPECT_EQ(sound.samples.size(), 400u) << "whole frames of what is there";
  // The claimed size is clamped to the file's end.
  EXPECT_LE(sound.samples.data() + sound.samples.size(), file.data() + file.size());
}

TEST(WavFile, RefusesWhatItCannotPlay) {
  const Bytes format = formatBody(1, 1, 22050, 16);
  // A RIFF header written by hand; its RIFF size of 0 does not get it refused as not a WAV file.
  Bytes hugeFirst = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  // A LIST chunk that claims 0xFFFFFFF0 bytes. Stepping past it must not wrap around to the fmt
  // chunk behind it, so the file has no format.
  appendChunk(hugeFirst, "LIST", Bytes(30, 0), 0xFFFFFFF0u);
  appendChunk(hugeFirst, "fmt ", format);
  appendChunk(hugeFirst, "data", samples);
  Bytes fmtPastEnd = wav({{"data", samples}});
  // The fmt chunk comes after data and claims 16 bytes with only 10 left in the file.
  appendChunk(fmtPastEnd, "fmt ", Bytes(format.begin(), format.begin() + 10), 16);
  // Only its first 35 bytes are used, one short of the 36 the reader needs before anything else.
  const Bytes shortFile = wav({{"fmt ", format}});
  Bytes notWave = wav({{"fmt ", format}, {"data", samples}});
  // Byte 8 is the first letter of WAVE.
  notWave[8] = 'A';
  // Each refusal says why, in words a person can act on.
  const std::string notWav = "it is not a WAV file", noFormat = "it has no format",
                    noSamples = "it has no samples", cutShort = "its format is cut short",
                    unplayed = "its format is not one the pet plays";
  struct Case {
    std::string what;
    Bytes file;
    std::string why;
  };
  const Case cases[] = {
      {"empty", {}, notWav},
      {"under 36 bytes", Bytes(shortFile.begin(), shortFile.begin() + 35), notWav},
      {"not RIFF", Bytes(64, 'x'), notWav},
      {"not WAVE", notWave, notWav},
      {"no data chunk", wav({{"fmt ", format}, {"LIST", samples}}), noSamples},
      {"no format chunk", wav({{"data", samples}}), noFormat},
      {"empty data", wav({{"fmt ", format}, {"data", {}}}), noSamples},
      {"a format cut short by the end", fmtPastEnd, cutShort},
      {"a huge size before the format", hugeFirst, noFormat},
      {"ADPCM", wav({{"fmt ", formatBody(2, 1, 22050, 4)}, {"data", samples}}), unplayed},
      {"three channels", wav({{"fmt ", formatBody(1, 3, 22050, 16)}, {"data", samples}}), unplayed},
      {"12 bits", wav({{"fmt ", formatBody(1, 1, 22050, 12)}, {"data", samples}}), unplayed},
      {"64-bit float", wav({{"fmt ", formatBody(3, 1, 22050, 64)}, {"data", samples}}), unplayed},
      {"rate of 100", wav({{"fmt ", formatBody(1, 1, 100, 16)}, {"data", samples}}), unplayed},
      {"extensible of something else",
       wav({{"fmt ", formatBody(0xFFFE, 1, 44100, 16, 2)}, {"data", samples}}), unplayed},
  };
  for (const Case& c : cases) {
    const WavSound sound = readWav(c.file);
    EXPECT_FALSE(sound) << c.what;
    // The refusal must begin with the reason; more words may follow it.
    EXPECT_TRUE(std::string(sound.refusal).starts_with(c.why)) << c.what << ": " << sound.refusal;
  }
}

}  // namespace
}  // namespace tibbo::platform
