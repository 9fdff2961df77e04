// Every sound the action table names is in the build's sounds folder as a plain 16-bit PCM
// WAV, is not silent, stays below -1 dBFS, and sits within 3 dB of the others' loudness
// (RMS over each sound's active part: its 20 ms blocks within 30 dB of its loudest).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/action_table.h"
#include "platform/files.h"
#include "platform/wav_file.h"

namespace tibbo {
namespace {

const std::string soundsDir = TIBBO_SOUNDS_DIR "/";

struct Wav {
  int channels = 0, rate = 0;
  std::vector<double> samples;  // -1 .. 1, channels interleaved
};

// Empty when the program's own reader takes the file as 16-bit PCM; otherwise what is wrong.
std::string readWav(const std::string& path, Wav& wav) {
  const Bytes file = platform::readFile(path).bytes;
  if (file.empty()) return "missing";
  const platform::WavSound sound = platform::readWav(file);
  if (!sound) return "no sound the player takes";
  if (sound.format != platform::SampleFormat::signed16) return "not 16-bit PCM";
  wav.channels = sound.channels;
  wav.rate = sound.rate;
  for (std::size_t i = 0; i + 1 < sound.samples.size(); i += 2)
    wav.samples.push_back(static_cast<std::int16_t>(sound.samples[i] | sound.samples[i + 1] << 8) /
                          32768.0);
  return "";
}

double activeRms(const Wav& wav) {
  const std::size_t block =
      static_cast<std::size_t>(wav.rate / 50) * static_cast<std::size_t>(wav.channels);
  std::vector<double> energies;
  for (std::size_t at = 0; at + block <= wav.samples.size(); at += block) {
    double e = 0.0;
    for (std::size_t i = at; i < at + block; ++i) e += wav.samples[i] * wav.samples[i];
    energies.push_back(e / block);
  }
  if (energies.empty()) return 0.0;
  const double loudest = *std::max_element(energies.begin(), energies.end());
  double sum = 0.0;
  int n = 0;
  for (double e : energies)
    if (e >= loudest * 1e-3) sum += e, ++n;
  return std::sqrt(sum / n);
}

double dB(double x) { return 20.0 * std::log10(std::max(x, 1e-12)); }

TEST(GeneratedSounds, EveryNamedSoundIsALevelPcmWav) {
  std::map<std::string, double> loudness;
  for (const std::string& name : data::allSoundFiles()) {
    SCOPED_TRACE(name);
    Wav wav;
    const std::string problem = readWav(soundsDir + name, wav);
    ASSERT_EQ(problem, "");
    EXPECT_TRUE(wav.channels == 1 || wav.channels == 2);
    EXPECT_TRUE(wav.rate == 22050 || wav.rate == 44100);
    double peak = 0.0;
    for (double s : wav.samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(dB(peak), -30.0) << "silent";
    EXPECT_LE(dB(peak), -1.0);
    loudness[name] = dB(activeRms(wav));
  }
  ASSERT_FALSE(loudness.empty());
  const auto [quietest, loudest] = std::minmax_element(
      loudness.begin(), loudness.end(), [](auto& a, auto& b) { return a.second < b.second; });
  EXPECT_LE(loudest->second - quietest->second, 3.0)
      << loudest->first << " at " << loudest->second << " dBFS, " << quietest->first << " at "
      << quietest->second << " dBFS";
}

}  // namespace
}  // namespace tibbo
