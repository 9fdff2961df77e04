// The sound player over waveOut, on real files, whether or not Wine has a sound device:
// what is no sound plays nothing, sounds of every format we read end by themselves, and
// the end stops what plays and lets nothing start. Each case runs in a process of its own,
// as the end of the players is once per process.
#include "platform/sound_player.h"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/fakes/wav_files.h"
#include "tests/windows/child_test.h"
#include "tests/windows/temp_folder.h"

namespace tibbo::platform {
namespace {

using namespace std::chrono_literals;
using testing::formatBody;
using testing::TempFolder;
using testing::waitFor;
using testing::wav;
using testing::writeFile;

constexpr std::uint64_t budget = 4u << 20;

// `ms` of silence in the given format.
Bytes silence(unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits, int ms,
              unsigned extensibleTag = 0) {
  const std::size_t frames = rate * static_cast<std::size_t>(ms) / 1000;
  return wav({{"fmt ", formatBody(tag, channels, rate, bits, extensibleTag)},
              {"data", Bytes(frames * channels * bits / 8, bits == 8 ? 0x80 : 0)}});
}

TEST(SoundPlayerChild, DISABLED_WhatIsNoSoundPlaysNothing) {
  TempFolder folder;
  ASSERT_TRUE(writeFile(folder / "junk.wav", Bytes(5000, 0x3C)));
  ASSERT_TRUE(writeFile(folder / "empty.wav", {}));
  ASSERT_TRUE(writeFile(folder / "big.wav", silence(1, 1, 8000, 16, 1000)));
  ASSERT_TRUE(testing::makeFolder(folder / "folder.wav"));
  for (const char* name : {"junk.wav", "empty.wav", "folder.wav", "missing.wav"})
    playSoundFile(folder / name, budget);
  playSoundFile(folder / "big.wav", 1000);  // larger than the budget
  playSoundFile("NUL", budget);
  EXPECT_TRUE(waitFor([] { return soundsPlaying() == 0; }, 10s));
  stopAllSounds();
  EXPECT_EQ(soundsPlaying(), 0);
}

TEST(SoundPlayerChild, DISABLED_SoundsEndByThemselvesAndTheEndStopsTheRest) {
  TempFolder folder;
  struct Sound {
    const char* name;
    Bytes file;
  };
  const Sound sounds[] = {
      {"8-bit.wav", silence(1, 1, 11025, 8, 200)},
      {"16-bit stereo.wav", silence(1, 2, 22050, 16, 200)},
      {"24-bit.wav", silence(1, 2, 44100, 24, 200)},
      {"32-bit.wav", silence(1, 1, 48000, 32, 200)},
      {"float.wav", silence(3, 2, 44100, 32, 200)},
      {"extensible 24-bit.wav", silence(0xFFFE, 2, 48000, 24, 200, 1)},
  };
  for (const Sound& sound : sounds) {
    ASSERT_TRUE(writeFile(folder / sound.name, sound.file));
    playSoundFile(folder / sound.name, budget);
  }
  EXPECT_TRUE(waitFor([] { return soundsPlaying() == 0; }, 30s)) << "sounds that never end";

  ASSERT_TRUE(writeFile(folder / "long.wav", silence(1, 1, 8000, 16, 20000)));
  playSoundFile(folder / "long.wav", budget);
  playSoundFile(folder / "long.wav", budget);
  std::this_thread::sleep_for(300ms);  // under way, on a device or not
  stopAllSounds();
  EXPECT_TRUE(waitFor([] { return soundsPlaying() == 0; }, 10s)) << "the end stopped nothing";
  playSoundFile(folder / "long.wav", budget);
  EXPECT_EQ(soundsPlaying(), 0) << "started after the end";
}

TEST(SoundPlayerChild, DISABLED_SoundOffStopsWhatPlaysAndStartsNothingUntilOn) {
  TempFolder folder;
  ASSERT_TRUE(writeFile(folder / "long.wav", silence(1, 1, 8000, 16, 20000)));
  playSoundFile(folder / "long.wav", budget);
  playSoundFile(folder / "long.wav", budget);
  std::this_thread::sleep_for(300ms);  // under way, on a device or not
  setSoundOn(false);
  EXPECT_TRUE(waitFor([] { return soundsPlaying() == 0; }, 3s)) << "sound off stopped nothing";
  playSoundFile(folder / "long.wav", budget);
  EXPECT_EQ(soundsPlaying(), 0) << "started while off";
  setSoundOn(true);
  playSoundFile(folder / "long.wav", budget);
  EXPECT_EQ(soundsPlaying(), 1) << "not started once on again";
  stopAllSounds();
}

// Wine's devices, for the record: none without a sound server.
void recordDevices() {
  const UINT devices = waveOutGetNumDevs();
  ::testing::Test::RecordProperty("wave_out_devices", static_cast<int>(devices));
  for (UINT i = 0; i < devices; ++i) {
    WAVEOUTCAPSW caps{};
    if (waveOutGetDevCapsW(i, &caps, sizeof caps) == MMSYSERR_NOERROR)
      ::testing::Test::RecordProperty("wave_out_device_" + std::to_string(i),
                                      narrowText(caps.szPname));
  }
}

TEST(SoundPlayer, WhatIsNoSoundPlaysNothing) {
  const testing::ChildRun run =
      testing::runTestInChild("SoundPlayerChild.DISABLED_WhatIsNoSoundPlaysNothing", 60s);
  EXPECT_TRUE(run.passed()) << "exit code " << run.exitCode << ":\n" << run.output;
  EXPECT_EQ(run.output.find("tibbo"), std::string::npos) << "said something: " << run.output;
}

TEST(SoundPlayer, SoundsEndByThemselvesAndTheEndStopsTheRest) {
  recordDevices();
  const testing::ChildRun run = testing::runTestInChild(
      "SoundPlayerChild.DISABLED_SoundsEndByThemselvesAndTheEndStopsTheRest", 120s);
  EXPECT_TRUE(run.passed()) << "exit code " << run.exitCode << ":\n" << run.output;
}

TEST(SoundPlayer, SoundOffStopsWhatPlaysAndStartsNothingUntilOn) {
  const testing::ChildRun run = testing::runTestInChild(
      "SoundPlayerChild.DISABLED_SoundOffStopsWhatPlaysAndStartsNothingUntilOn", 60s);
  EXPECT_TRUE(run.passed()) << "exit code " << run.exitCode << ":\n" << run.output;
}

}  // namespace
}  // namespace tibbo::platform
