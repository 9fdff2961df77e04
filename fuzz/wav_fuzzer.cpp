// A sound file's way to the player: the chunk walk over bytes anyone may have put in the
// sounds folder. Whatever it accepts must lie wholly inside the file, in whole frames of a
// format and rate the player takes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/wav_file.h"

namespace {

int bytesPerSample(tibbo::platform::SampleFormat format) {
  using tibbo::platform::SampleFormat;
  switch (format) {
    case SampleFormat::unsigned8:
      return 1;
    case SampleFormat::signed16:
      return 2;
    case SampleFormat::signed24:
      return 3;
    case SampleFormat::signed32:
    case SampleFormat::float32:
      return 4;
  }
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tibbo::platform::WavSound sound = tibbo::platform::readWav({data, size});
  if (!sound) return 0;
  const std::uint8_t* begin = sound.samples.data();
  if (begin < data || begin + sound.samples.size() > data + size) std::abort();
  if (sound.channels < 1 || sound.channels > 2) std::abort();
  if (sound.rate < tibbo::platform::minSampleRate || sound.rate > tibbo::platform::maxSampleRate)
    std::abort();
  const std::size_t frame = static_cast<std::size_t>(bytesPerSample(sound.format)) *
                            static_cast<std::size_t>(sound.channels);
  if (sound.samples.size() % frame != 0) std::abort();
  return 0;
}
