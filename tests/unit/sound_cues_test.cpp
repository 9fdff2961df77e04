// The actions' sounds against the recording host: which files, in which order, when, and
// the sound-sync timer stopped by every cue.
#include "behaviour/sound_cues.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "behaviour/scheduler.h"
#include "data/action_table.h"
#include "tests/fakes/recording_host.h"

namespace tibbo {
namespace {

using testing::RecordingHost;

// Expected paths are this prefix plus each file name, so it has to be the sounds directory that
// the host's pet values give the scheduler in play().
const std::string sounds = "/pet/sounds/";
// Host time at which play() starts the action. Every cue is expected at this time plus the row's
// sound delay; for example, a 500 ms delay puts each file at 600.
constexpr std::uint32_t clickAt = 100;

// The sound-sync timer's tick as the program handles it: the cue of the scheduler's action.
void cueSoundsOf(RecordingHost& host, Scheduler& cat) {
  // The action is read when the timer fires, not when the timer was armed. Host and cat are
  // captured by reference, so the hook must be cleared before either of them goes away.
  host.onSoundSyncTick = [&] { soundCue(host, cat.values().soundsDir, cat.currentAction()); };
}

// Plays `action` from a click while idle; the host hides long after it ends.
void play(RecordingHost& host, int action) {
  Scheduler cat(host, host.petValues);
  cueSoundsOf(host, cat);
  host.at(clickAt, [&cat, action] { cat.runAction(action); });
  host.hideAt(clickAt + 1);
  // Runs until the host hides. The click scheduled above captures cat by reference, so it fires
  // only inside this call.
  cat.run(data::action::idle);
  host.onSoundSyncTick = nullptr;  // the scheduler ends here
}

TEST(SoundCue, EachActionPlaysItsFilesInOrderAtItsDelayAndStopsTheTimer) {
  for (const data::ActionRow& row : data::actionTable) {
    if (row.cue == data::SoundCue::randomFart) continue;  // below
    SCOPED_TRACE(std::string(row.name));
    RecordingHost host;
    play(host, row.number);
    std::vector<std::string> expected;
    // Only rows whose cue is plain files expect sounds, and empty names in a row are gaps, not
    // files.
    for (std::string_view file : row.soundFiles)
      if (!file.empty() && row.cue == data::SoundCue::files)
        expected.push_back(sounds + std::string(file));
    std::vector<std::string> played;
    for (const auto& sound : host.sounds) {
      played.push_back(sound.path);
      EXPECT_EQ(sound.at, clickAt + static_cast<std::uint32_t>(*row.soundDelayMs)) << sound.path;
    }
    EXPECT_EQ(played, expected) << "one cue per arming, however long the action";
    std::vector<int> periods;
    for (const auto& write : host.soundSyncPeriods) periods.push_back(write.ms);
    if (row.soundDelayMs)
      EXPECT_EQ(periods, (std::vector<int>{*row.soundDelayMs, 0}))
          << "armed, then stopped by the cue";
    else
      EXPECT_TRUE(periods.empty()) << "listen leaves the timer alone";
  }
}

TEST(SoundCue, TheFartDrawsOneOfItsThreeAnewOnEveryCue) {
  RecordingHost host;
  Scheduler cat(host, host.petValues);
  cueSoundsOf(host, cat);
  // Steps of 3000 to 3010 ms from 1000 up to 99999 give about 33 clicks, which is enough for the
  // at-least-30 check. For example, 1000 % 11 is 10, so the second click is at 4010.
  for (std::uint32_t t = 1000; t < 100000; t += 3000 + t % 11)
    host.at(t, [&] { cat.runAction(data::action::fart); });
  host.hideAt(100000);
  cat.run(data::action::idle);
  std::set<std::string> names;
  for (const auto& sound : host.sounds) {
    names.insert(sound.path);
    EXPECT_TRUE(sound.path == sounds + data::fartSoundName(1) ||
                sound.path == sounds + data::fartSoundName(2) ||
                sound.path == sounds + data::fartSoundName(3))
        << sound.path;
  }
  EXPECT_EQ(host.seeds, static_cast<int>(host.sounds.size())) << "seeded before every draw";
  EXPECT_GE(host.sounds.size(), 30u);
  EXPECT_EQ(names.size(), 3u) << "all three turn up";
}

TEST(SoundCue, WithNoActionOrASilentOneItOnlyStopsTheTimer) {
  for (int action :
       {int{data::action::idle}, int{data::action::listen}, int{data::action::happySimple}, 99}) {
    RecordingHost host;
    // With no scheduler, each of these four must still write exactly one period, 0, and play
    // nothing.
    soundCue(host, sounds, action);
    EXPECT_TRUE(host.sounds.empty()) << action;
    ASSERT_EQ(host.soundSyncPeriods.size(), 1u) << action;
    EXPECT_EQ(host.soundSyncPeriods[0].ms, 0) << action;
  }
}

TEST(SoundCue, AMissingFileIsHandedOnEmptyAndTheFramesGoOn) {
  RecordingHost host;
  play(host, data::action::cymbal);  // the host has no files at all
  ASSERT_EQ(host.sounds.size(), 1u);
  // The missing file still reaches the host, as a sound without bytes.
  EXPECT_FALSE(host.sounds[0].hadBytes);
  EXPECT_EQ(host.frames.size(), 1u + 13u) << "the first blink frame, then every cymbal frame";
}

}  // namespace
}  // namespace tibbo
