// The sound player's limits, with every file read held until the test lets go
// (held_files.cpp): at most eight sounds at once, and an end that waits a bounded time for
// a player that does not finish. Each case runs in a process of its own, as the end of
// the players is once per process.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

#include "platform/sound_player.h"
#include "tests/windows/child_test.h"
#include "tests/windows/held_files.h"

namespace tibbo::platform {
namespace {

using namespace std::chrono_literals;
using testing::waitFor;

TEST(SoundCapChild, DISABLED_EightAtMost) {
  for (int i = 0; i < 12; ++i) playSoundFile("held.wav", 1u << 20);
  EXPECT_EQ(soundsPlaying(), maxSoundsPlaying);
  ASSERT_TRUE(waitFor([] { return testing::filesBeingRead() == maxSoundsPlaying; }, 10s));
  playSoundFile("held.wav", 1u << 20);
  EXPECT_EQ(soundsPlaying(), maxSoundsPlaying) << "a ninth started";
  testing::releaseHeldFiles();
  // With a device each plays its second of silence; without, none opens one.
  ASSERT_TRUE(waitFor([] { return soundsPlaying() == 0; }, 30s));
  EXPECT_EQ(testing::filesBeingRead(), maxSoundsPlaying);
  playSoundFile("held.wav", 1u << 20);
  EXPECT_EQ(soundsPlaying(), 1) << "room again once they ended";
  stopAllSounds();
  EXPECT_TRUE(waitFor([] { return soundsPlaying() == 0; }, 10s));
  playSoundFile("held.wav", 1u << 20);
  EXPECT_EQ(soundsPlaying(), 0) << "started after the end";
}

TEST(SoundCapChild, DISABLED_TheEndLeavesAStuckPlayerBehind) {
  playSoundFile("stuck.wav", 1u << 20);
  ASSERT_TRUE(waitFor([] { return testing::filesBeingRead() == 1; }, 10s));
  stopAllSounds();  // returns, after soundStopWait
  EXPECT_EQ(soundsPlaying(), 1);
}

TEST(SoundPlayer, PlaysEightAtMost) {
  const testing::ChildRun run = testing::runTestInChild("SoundCapChild.DISABLED_EightAtMost", 120s);
  EXPECT_TRUE(run.passed()) << "exit code " << run.exitCode << ":\n" << run.output;
}

TEST(SoundPlayer, TheEndWaitsABoundedTimeForAPlayerThatDoesNotFinish) {
  const testing::ChildRun run =
      testing::runTestInChild("SoundCapChild.DISABLED_TheEndLeavesAStuckPlayerBehind", 60s);
  EXPECT_TRUE(run.passed()) << "exit code " << run.exitCode << ":\n" << run.output;
}

}  // namespace
}  // namespace tibbo::platform
