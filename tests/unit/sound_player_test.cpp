// The sound player: samples handed to the device as it takes them, at most eight streams,
// and an end that stops every sound without waiting on a sound server that has stopped
// answering. The player is one per process, so each case that plays runs in a child.
#include "platform/sound_player.h"
#include "platform/linux/device_samples.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/files.h"
#include "tests/fakes/temp_folder.h"
#include "tests/fakes/wav_files.h"

namespace tibbo::platform {
namespace {

using testing::TempFolder;
using testing::writeFile;
using Clock = std::chrono::steady_clock;

TEST(SoundPlayer, HandsTheDeviceWholeSamples24BitOnesWidenedTo32) {
  const Bytes bytes = {0x01, 0x02, 0x03, 0xFF, 0xFF, 0x7F, 0xAA, 0xBB};
  struct Case {
    const char* what;
    SampleFormat format;
    std::size_t fed, room;
    Bytes expected;
    std::size_t fedAfter;
  };
  const Case cases[] = {
      {"24-bit, room for both",
       SampleFormat::signed24,
       0,
       8,
       {0, 0x01, 0x02, 0x03, 0, 0xFF, 0xFF, 0x7F},
       6},
      {"24-bit, room for one and a half", SampleFormat::signed24, 0, 6, {0, 0x01, 0x02, 0x03}, 3},
      {"24-bit, a partial sample left", SampleFormat::signed24, 3, 16, {0, 0xFF, 0xFF, 0x7F}, 6},
      {"24-bit, nothing left", SampleFormat::signed24, 6, 16, {}, 6},
      {"16-bit, less room than samples", SampleFormat::signed16, 2, 4, {0x03, 0xFF, 0xFF, 0x7F}, 6},
      {"16-bit, the rest", SampleFormat::signed16, 6, 16, {0xAA, 0xBB}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::size_t fed = c.fed;
    Bytes out(c.room, 0xEE);
    const std::size_t filled = copySamplesForDevice(c.format, bytes, fed, out.data(), c.room);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(filled)), c.expected);
    EXPECT_EQ(fed, c.fedAfter);
  }
}

// Runs `scenario` in a child process and gives its exit code (-1 for a signal).
int inChild(const std::function<int()>& scenario) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(scenario());
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool waitFor(const std::function<bool()>& condition, std::chrono::seconds limit) {
  const auto end = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Loads the SDL stand-in that plays (first, so that the player's own dlopen finds it) and
// gives its count of open devices; null when it cannot be loaded.
using OpenDevices = int (*)();
OpenDevices loadPlayingStandIn() {
  void* sdl = ::dlopen(TIBBO_PLAYING_SDL, RTLD_NOW | RTLD_GLOBAL);
  return reinterpret_cast<OpenDevices>(sdl ? ::dlsym(sdl, "standInOpenDevices") : nullptr);
}

TEST(SoundPlayer, PlaysEightAtMostAndStopsThemAllAtTheEnd) {
  TempFolder folder;
  const std::string sound = folder / "long.wav";
  ASSERT_TRUE(writeFile(sound, testing::silentWav(5)));
  const int code = inChild([&] {
    const auto openDevices = loadPlayingStandIn();
    if (openDevices == nullptr) return 1;
    for (int i = 0; i < 12; ++i) playSoundFile(sound, 1u << 20);
    if (soundsPlaying() != maxSoundsPlaying) return 2;
    if (!waitFor([&] { return openDevices() == maxSoundsPlaying; }, std::chrono::seconds(10)))
      return 3;
    stopAllSounds();
    if (!waitFor([&] { return soundsPlaying() == 0 && openDevices() == 0; },
                 std::chrono::seconds(10)))
      return 4;
    playSoundFile(sound, 1u << 20);
    return soundsPlaying() == 0 ? 0 : 5;  // nothing starts once the end has begun
  });
  EXPECT_EQ(code, 0) << "1: stand-in not loaded; 2: not eight playing; 3: not eight streams "
                        "open; 4: not all stopped; 5: started after the end";
}

TEST(SoundPlayer, SoundOffStopsWhatPlaysAndStartsNothingUntilItIsOnAgain) {
  TempFolder folder;
  const std::string sound = folder / "long.wav";
  ASSERT_TRUE(writeFile(sound, testing::silentWav(5)));
  const int code = inChild([&] {
    const auto openDevices = loadPlayingStandIn();
    if (openDevices == nullptr) return 1;
    playSoundFile(sound, 1u << 20);
    playSoundFile(sound, 1u << 20);
    if (!waitFor([&] { return openDevices() == 2; }, std::chrono::seconds(10))) return 2;
    setSoundOn(false);  // five-second sounds, stopped long before their end
    if (!waitFor([&] { return soundsPlaying() == 0 && openDevices() == 0; },
                 std::chrono::seconds(3)))
      return 3;
    playSoundFile(sound, 1u << 20);
    if (soundsPlaying() != 0) return 4;
    setSoundOn(true);
    playSoundFile(sound, 1u << 20);
    if (!waitFor([&] { return openDevices() == 1; }, std::chrono::seconds(10))) return 5;
    stopAllSounds();
    return 0;
  });
  EXPECT_EQ(code, 0) << "1: stand-in not loaded; 2: not playing; 3: not stopped; 4: started "
                        "while off; 5: not started once on again";
}

TEST(SoundPlayer, TheEndWaitsABoundedTimeForADeviceThatNeverOpens) {
  TempFolder folder;
  const std::string sound = folder / "short.wav";
  ASSERT_TRUE(writeFile(sound, testing::silentWav(1)));
  const int code = inChild([&] {
    // Loaded first, the stand-in is the SDL that the player's own dlopen finds.
    if (::dlopen(TIBBO_STALLED_SDL, RTLD_NOW | RTLD_GLOBAL) == nullptr) return 1;
    playSoundFile(sound, 1u << 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // stuck opening the device
    const auto began = Clock::now();
    stopAllSounds();
    const auto took = Clock::now() - began;
    if (soundsPlaying() != 1) return 2;  // the stuck player is left to the process's end
    if (took < soundStopWait - std::chrono::milliseconds(50)) return 3;
    return took < soundStopWait + std::chrono::seconds(3) ? 0 : 4;
  });
  EXPECT_EQ(code, 0) << "1: stand-in not loaded; 2: player not stuck; 3: gave up early; "
                        "4: waited past the bound";
}

}  // namespace
}  // namespace tibbo::platform
