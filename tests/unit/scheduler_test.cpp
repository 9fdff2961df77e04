// The scheduler against a recording host on a virtual clock.
#include "behaviour/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/action_table.h"
#include "data/frame_names.h"
#include "tests/fakes/recording_host.h"

namespace tibbo {
namespace {

using testing::RecordingHost;

// The recording host's animations folder, and the blink frames in it.
const std::string animations = "/pet/animations/";
// Each blink path joins the recording host's animations folder with one of the first three names
// in data::blinkFrames, so these match only if the scheduler builds its paths the same way.
const std::string blink0 = animations + std::string(data::blinkFrames[0]);
const std::string blink1 = animations + std::string(data::blinkFrames[1]);
const std::string blink2 = animations + std::string(data::blinkFrames[2]);

// One frame the host should have recorded: the virtual time in ms it was shown at and its full
// path.
struct Expected {
  std::uint32_t at;
  std::string path;
};

// Only the first expected.size() frames are compared, so a test can describe the start of a longer
// run; the ASSERT returns before the loop could index past the recorded frames.
void expectFrames(const RecordingHost& host, const std::vector<Expected>& expected) {
  ASSERT_GE(host.frames.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(host.frames[i].at, expected[i].at) << "frame " << i;
    EXPECT_EQ(host.frames[i].path, expected[i].path) << "frame " << i;
  }
}

// The expected times trace one cycle: blink0 at 0, blink1 500 ms later, blink2 100 ms after that,
// then a 2000 ms rest before blink0 again at 2600. Hidden at 5300, the third cycle still shows its
// last frame at 5800, because visibility is only looked at between steps.
TEST(IdleCycle, ShowsTheThreeBlinkFramesThenRestsTwoSeconds) {
  RecordingHost host;
  Scheduler cat(host, host.petValues);
  host.hideAt(5300);
  cat.run(data::action::idle);
  expectFrames(host, {{0, blink0},
                      {500, blink1},
                      {600, blink2},
                      {2600, blink0},
                      {3100, blink1},
                      {3200, blink2},
                      {5200, blink0},
                      {5700, blink1},
                      {5800, blink2}});
  EXPECT_TRUE(host.soundSyncPeriods.empty());
  EXPECT_EQ(host.openTimers, 0) << "every paced wait closes its timer";
}

// The rest runs from 600 to 2600; hidden at 1000, the clock still reaches 2600 and no fourth frame
// follows, so the rest is waited out in full before the loop sees the window gone.
TEST(IdleCycle, LoopEndsOnlyAfterTheStepInProgressWhenTheWindowHides) {
  RecordingHost host;
  Scheduler cat(host, host.petValues);
  host.hideAt(1000);  // during the two-second rest
  cat.run(data::action::idle);
  EXPECT_EQ(host.now, 2600u);
  EXPECT_EQ(host.frames.size(), 3u);
}

TEST(ActionRequest, DuringTheRestStartsAtOnceAndReturnsToTheFirstBlinkFrame) {
  RecordingHost host;
  Scheduler cat(host, host.petValues);
  // Read right after runAction returns, inside the same host callback.
  bool busyWhenAccepted = false;
  host.at(700, [&] {
    cat.runAction(data::action::cymbal);  // 13 frames, sound after 300 ms
    busyWhenAccepted = cat.busy();
  });
  host.hideAt(1500);
  cat.run(data::action::idle);

  EXPECT_TRUE(busyWhenAccepted) << "busy is set as soon as the request is accepted";
  ASSERT_EQ(host.soundSyncPeriods.size(), 1u);
  EXPECT_EQ(host.soundSyncPeriods[0].at, 700u);
  EXPECT_EQ(host.soundSyncPeriods[0].ms, 300);
  // Three blink frames, thirteen cymbal frames every 50 ms after a first wait, then the
  // idle cycle from its first frame.
  ASSERT_EQ(host.frames.size(), 3u + 13u + 3u);
  // The first cymbal frame comes one 50 ms wait after the request at 700; the thirteenth lands at
  // 700 + 13 * 50 = 1350, and idle's blink0 shows at that same 1350 with no wait in between.
  EXPECT_EQ(host.frames[3].path, "/pet/animations/cymbal/cat_cymbal0001.jpg");
  EXPECT_EQ(host.frames[3].at, 750u);
  EXPECT_EQ(host.frames[15].path, "/pet/animations/cymbal/cat_cymbal0013.jpg");
  EXPECT_EQ(host.frames[15].at, 700u + 13 * 50);
  EXPECT_EQ(host.frames[16].path, blink0);
  EXPECT_EQ(host.frames[16].at, 700u + 13 * 50);
}

// At 200 blink0 is still inside its 500 ms wait; the request cuts that wait short, so the first
// listen frame follows one 50 ms wait later, at 250, and blink1 never shows.
TEST(ActionRequest, DuringTheBlinkAbandonsTheRestOfIt) {
  RecordingHost host;
  Scheduler cat(host, host.petValues);
  host.at(200, [&] { cat.runAction(data::action::listen); });  // while the resting frame shows
  host.hideAt(300);
  cat.run(data::action::idle);
  const std::vector<std::string> paths = host.framePaths();
  ASSERT_GE(paths.size(), 2u);
  EXPECT_EQ(paths[0], blink0);
  EXPECT_EQ(paths[1], "/pet/animations/listen/cat_listen0001.jpg") << "no shut-eye frame";
  EXPECT_EQ(host.frames[1].at, 250u);
}

// The cymbal plays from 700 to 1350, so the knockout request at 800 is dropped rather than queued:
// no knockout frame appears although the loop runs on until 3000, and only the cymbal arms the
// sound sync timer.
TEST(ActionRequest, WhileBusyIsIgnoredAndNotRemembered) {
  RecordingHost host;
  Scheduler cat(host, host.petValues);
  host.at(700, [&] { cat.runAction(data::action::cymbal); });
  host.at(800, [&] { cat.runAction(data::action::knockout); });  // during the cymbal
  host.hideAt(3000);
  cat.run(data::action::idle);
  for (const auto& path : host.framePaths())
    EXPECT_EQ(path.find("knockout"), std::string::npos) << path;
  ASSERT_EQ(host.soundSyncPeriods.size(), 1u);
}

// The first look is at 900, mid-cymbal; the second is at 1600, 250 ms after the cymbal's last
// frame at 1350.
TEST(ActionRequest, BusyAndActionDoneFollowTheAction) {
  RecordingHost host;
  Scheduler cat(host, host.petValues);
  std::vector<std::pair<bool, bool>> seen;  // busy, actionDone
  const auto look = [&] { seen.emplace_back(cat.busy(), cat.actionDone()); };
  host.at(700, [&] { cat.runAction(data::action::cymbal); });
  host.at(900, look);                  // mid-action
  host.at(700 + 13 * 50 + 250, look);  // after it, in the blink that follows
  host.hideAt(2000);
  cat.run(data::action::idle);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(true, false));
  EXPECT_EQ(seen[1], std::make_pair(false, false)) << "the blink clears actionDone";
  EXPECT_EQ(cat.currentAction(), 0);
}

// Requests go in at 100, 2100, … 58100, thirty in all, each in a rest after the previous one has
// ended. Each is accepted, yet maxPumpDepth stays 1, so a request made from inside a wait never
// starts a nested pump.
TEST(ActionRequest, ManyRequestsNeverDeepenThePumping) {
  RecordingHost host;
  Scheduler cat(host, host.petValues);
  for (std::uint32_t t = 100; t < 60000; t += 2000)
    host.at(t, [&] { cat.runAction(data::action::happySimple); });
  host.hideAt(60000);
  cat.run(data::action::idle);
  EXPECT_EQ(host.maxPumpDepth, 1);
  EXPECT_EQ(host.soundSyncPeriods.size(), 30u) << "every request was accepted";
}

// A press can come before the window's first activation. It starts the loop with its
// action; the first activation, dispatched inside that action's waits, asks for idle like
// any handler and is ignored while the action plays, so nothing nests and no frame is lost.
TEST(ActionRequest, BeforeTheFirstActivationStartsTheLoopWhichTheActivationDoesNotNest) {
  // Here runAction is the outermost call and starts the loop; the run(idle) at 100 arrives from
  // inside the cymbal's waits.
  RecordingHost host;
  Scheduler cat(host, host.petValues);
  host.at(100, [&] { cat.run(data::action::idle); });  // the first activation
  host.hideAt(1000);
  cat.runAction(data::action::cymbal);  // the press
  const data::ActionRow& cymbal = *data::findAction(data::action::cymbal);
  std::vector<Expected> expected;
  // The press is at time 0, so frame n shows at 50 * n, each after one 50 ms wait; blink0 then
  // shows at the last frame's time.
  for (int frame = 1; frame <= cymbal.frameCount; ++frame)
    expected.push_back(
        {50u * frame, animations + data::actionFrameName(cymbal.framePrefix, frame)});
  expected.push_back({50u * cymbal.frameCount, blink0});
  expectFrames(host, expected);
  EXPECT_EQ(host.maxPumpDepth, 1);
  EXPECT_EQ(cat.currentAction(), data::action::idle);
}

// Listen arms no timer at all; every other action writes its row's delay once, when it is accepted
// at 100.
TEST(SoundSyncTimer, ArmedWithTheRowsDelayExceptForListen) {
  struct Case {
    int action;
    std::vector<int> periods;
  };
  const Case cases[] = {{data::action::listen, {}},
                        {data::action::happySimple, {500}},
                        {data::action::drink, {1700}},
                        {data::action::happy, {10}},
                        {data::action::scratch, {1200}}};
  for (const Case& c : cases) {
    RecordingHost host;
    Scheduler cat(host, host.petValues);
    host.at(100, [&] { cat.runAction(c.action); });
    host.hideAt(200);
    cat.run(data::action::idle);
    std::vector<int> periods;
    for (const auto& write : host.soundSyncPeriods) periods.push_back(write.ms);
    EXPECT_EQ(periods, c.periods) << "action " << c.action;
  }
}

// Timer creation fails, yet the wait must still move the clock to exactly 300 and dispatch the
// callback set for 120 on the way.
TEST(PacedWait, WithoutATimerStillWaitsItsTimeWhilePumping) {
  RecordingHost host;
  Scheduler cat(host, host.petValues);
  host.failTimerCreation = true;
  bool pumped = false;
  host.at(120, [&] { pumped = true; });
  cat.pacedWait(300);
  EXPECT_EQ(host.now, 300u);
  EXPECT_TRUE(pumped);
}

}  // namespace
}  // namespace tibbo
