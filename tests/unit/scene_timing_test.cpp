// Scenes on a system whose timer ticks every 15.625 ms, as Windows' does unless a program
// asks for finer ticks (tests/fakes/tick_bound_host.h). A scene raises the timer's
// resolution while it plays, and only then: its frames keep their 50 ms pace and its
// sounds are heard with the frames that show them. The same stand-in with the raise
// ignored shows what the pet did without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "art/scenes/audible_events.h"
#include "behaviour/scheduler.h"
#include "behaviour/sound_cues.h"
#include "data/action_table.h"
#include "tests/fakes/tick_bound_host.h"

namespace tibbo {
namespace {

using testing::TickBoundHost;

constexpr double unitsPerMs = TickBoundHost::unitsPerMs;
// The click comes between two ticks, a while into the idle cycle.
constexpr std::int64_t clickAt = 3'000 * TickBoundHost::unitsPerMs + 73'000;
constexpr double maxFrameGapMs = 52;     // 50 ms, a tick and the frame's read
constexpr double maxSoundOffsetMs = 50;  // one frame either way

const data::ActionRow& rowOf(int action) { return *data::findAction(action); }

// The stand-in and a scheduler on it, wired as the program wires them: the sound-sync
// timer's tick is the sound cue, and every wait notes whether a scene plays.
struct Pet {
  TickBoundHost host;
  Scheduler cat{host, host.petValues};
  Pet() {
    host.onSoundSyncTick = [this] { soundCue(host, cat.values().soundsDir, cat.currentAction()); };
    host.inScene = [this] { return cat.busy(); };
  }
};

// Plays `action` once from rest, clicked at `clickAt`; the window hides well after it.
void playScene(Pet& pet, int action) {
  pet.host.at(clickAt, [&pet, action] { pet.cat.runAction(action); });
  pet.host.horizon = clickAt + 10'000 * TickBoundHost::unitsPerMs;
  pet.cat.run(data::action::idle);
}

// The times (ms) the scene's frames were shown, in order.
std::vector<double> sceneFrameTimes(const TickBoundHost& host, const data::ActionRow& row) {
  std::vector<double> times;
  for (const auto& frame : host.frames)
    if (frame.path.find(row.framePrefix) != std::string::npos)
      times.push_back(frame.at / unitsPerMs);
  return times;
}

double largestGapMs(const std::vector<double>& times) {
  double largest = 0;
  for (std::size_t i = 1; i < times.size(); ++i)
    largest = std::max(largest, times[i] - times[i - 1]);
  return largest;
}

// For each of the scene's audible events: how far (ms) the moment it is heard lies from the
// moment its frame shows. A fractional frame lies between the times of the two it is between.
std::vector<double> soundOffsetsMs(const TickBoundHost& host, const data::ActionRow& row,
                                   const std::vector<double>& frameTimes) {
  std::vector<double> offsets;
  if (host.sounds.empty()) return offsets;
  const double soundStart = host.sounds.front().at / unitsPerMs;  // the cue starts them all
  for (const art::audible::Event& e : art::audible::kEvents) {
    if (e.action != row.name) continue;
    const auto before = static_cast<std::size_t>(std::floor(e.frame));
    const auto after = static_cast<std::size_t>(std::ceil(e.frame));
    if (after > frameTimes.size() || before < 1) continue;
    const double seen =
        frameTimes[before - 1] +
        (e.frame - static_cast<double>(before)) * (frameTimes[after - 1] - frameTimes[before - 1]);
    const double heard = soundStart + e.frame * art::audible::kFrameMs - *row.soundDelayMs;
    offsets.push_back(heard - seen);
  }
  return offsets;
}

double worstOffsetMs(const std::vector<double>& offsets) {
  double worst = 0;
  for (double offset : offsets) worst = std::max(worst, std::abs(offset));
  return worst;
}

struct System {
  const char* name;
  bool raisesHonoured;
  win::DWORD knownWakeBits;
};

constexpr System windows10{"Windows 10 and 11", true, 0xFFFFFFFFu};
constexpr System windows7{"Windows 7, which refuses the pointer and touch classes", true, 0xFFu};
constexpr System raiseIgnored{"the raise ignored", false, 0xFFFFFFFFu};
constexpr int scenes[] = {data::action::knockout, data::action::drink, data::action::pie};

TEST(SceneTiming, FramesKeepTheirPaceAndSoundsTheirFramesOnACoarseTick) {
  for (const System& system : {windows10, windows7}) {
    for (int action : scenes) {
      const data::ActionRow& row = rowOf(action);
      SCOPED_TRACE(std::string(system.name) + ", " + std::string(row.name));
      Pet pet;
      TickBoundHost& host = pet.host;
      host.raisesHonoured = system.raisesHonoured;
      host.knownWakeBits = system.knownWakeBits;
      playScene(pet, action);

      const std::vector<double> times = sceneFrameTimes(host, row);
      ASSERT_EQ(times.size(), static_cast<std::size_t>(row.frameCount));
      EXPECT_LE(times.front() - clickAt / unitsPerMs, maxFrameGapMs);
      EXPECT_LE(largestGapMs(times), maxFrameGapMs);
      const std::vector<double> offsets = soundOffsetsMs(host, row, times);
      ASSERT_FALSE(offsets.empty());
      EXPECT_LE(worstOffsetMs(offsets), maxSoundOffsetMs);
      RecordProperty(std::string(row.name) + "_largest_gap_ms",
                     std::to_string(largestGapMs(times)));
      RecordProperty(std::string(row.name) + "_worst_sound_ms",
                     std::to_string(worstOffsetMs(offsets)));

      // One raise for the scene, released at its end; at rest the system's own ticks.
      EXPECT_EQ(host.raises, 1);
      EXPECT_EQ(host.releases, 1);
      for (const auto& wait : host.waits)
        EXPECT_EQ(wait.tick, wait.inScene ? TickBoundHost::fineTick : TickBoundHost::defaultTick);

      // Pointer and touch input wake the waits where the system knows them; where it does
      // not, the mask is refused once and the waits go on without them.
      const win::DWORD full = win::QS_ALLINPUT_LOW | win::QS_POINTER | win::QS_TOUCH;
      const bool knowsPointers = (system.knownWakeBits & full) == full;
      EXPECT_EQ(host.refusedWaits, knowsPointers ? 0 : 1);
      EXPECT_EQ(host.wakeMasks.back(), knowsPointers ? full : win::QS_ALLINPUT_LOW);
    }
  }
}

// Without the raise the same stand-in shows the fault: every frame waits for the fourth tick,
// and the sound runs ahead of its pictures by up to hundreds of milliseconds.
TEST(SceneTiming, WithoutTheRaiseTheFramesFallToTheFourthTick) {
  for (int action : scenes) {
    const data::ActionRow& row = rowOf(action);
    SCOPED_TRACE(std::string(row.name));
    Pet pet;
    TickBoundHost& host = pet.host;
    host.raisesHonoured = raiseIgnored.raisesHonoured;
    playScene(pet, action);
    const std::vector<double> times = sceneFrameTimes(host, row);
    ASSERT_EQ(times.size(), static_cast<std::size_t>(row.frameCount));
    EXPECT_DOUBLE_EQ(largestGapMs(times), 4 * TickBoundHost::defaultTick / unitsPerMs);
    const double worst = worstOffsetMs(soundOffsetsMs(host, row, times));
    EXPECT_GT(worst, maxSoundOffsetMs);
    RecordProperty(std::string(row.name) + "_worst_sound_ms", std::to_string(worst));
  }
}

// Every raise is released, however the scene ends. The ways out that end the program
// inside a wait (Esc, the button, an error) never return to the scene: they take the end
// step, which releases the raise; the scene's own end then finds nothing to release.
TEST(SceneTiming, EveryRaiseIsReleasedHoweverTheSceneEnds) {
  const std::int64_t midScene = clickAt + 1'000 * TickBoundHost::unitsPerMs;
  struct WayOut {
    const char* name;
    int scenes;
    std::function<void(Pet&)> at;
  };
  const WayOut waysOut[] = {
      {"played to its end, then another", 2,
       [](Pet& pet) {
         pet.host.at(clickAt + 6'000 * TickBoundHost::unitsPerMs,
                     [&pet] { pet.cat.runAction(data::action::pie); });
       }},
      {"the program ends inside a frame wait", 1,
       [midScene](Pet& pet) {
         pet.host.at(midScene, [&pet] {
           pet.cat.releaseFineTimer();
           pet.host.visible = false;
         });
       }},
      {"another click on the cat, ignored", 1,
       [midScene](Pet& pet) {
         pet.host.at(midScene, [&pet] { pet.cat.runAction(data::action::pie); });
       }},
      {"the window hidden", 1,
       [midScene](Pet& pet) { pet.host.at(midScene, [&pet] { pet.host.visible = false; }); }},
  };
  for (const WayOut& way : waysOut) {
    SCOPED_TRACE(way.name);
    Pet pet;
    TickBoundHost& host = pet.host;
    way.at(pet);
    playScene(pet, data::action::knockout);
    EXPECT_EQ(host.raises, way.scenes);
    EXPECT_EQ(host.releases, host.raises);
    EXPECT_EQ(host.tick(), TickBoundHost::defaultTick);
  }
}

}  // namespace
}  // namespace tibbo
