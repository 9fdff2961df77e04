// Clicks and hovering over the cat's body parts, against the recording host.
#include "behaviour/body_regions.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "behaviour/scheduler.h"
#include "data/body_regions.h"
#include "data/embedded.h"
#include "data/picture_sizes.h"
#include "tests/fakes/recording_host.h"

namespace tibbo {
namespace {

using testing::RecordingHost;

// The pointer each hover is expected to write when the mouse is over no region; the tests only
// compare it byte for byte.
const Bytes handPointer = {14, 0, 0, 0};

// Copies the bytes of the pointer picture file of the region with this number, so a hover write
// can be compared with it; the result of findRegion is used without a check, so only numbers of
// regions that exist may be passed.
Bytes pictureOf(int region) {
  const auto file = data::pointerPictureFile(data::findRegion(region)->pointerPicture);
  return Bytes(file.begin(), file.end());
}

// The action `ask` starts while the cat idles (or, with `busyFirst`, while a scene plays),
// or 0 for none.
int actionStartedBy(const std::function<void(Scheduler&)>& ask, bool busyFirst = false) {
  RecordingHost host;
  Scheduler cat(host, host.petValues);
  // Stays -1 only if the callback at 100 ms never ran, a value no expectation in these tests
  // accepts.
  int started = -1;
  host.at(100, [&] {
    // With busyFirst the cymbal is started first, so `ask` meets a scene that is already playing.
    if (busyFirst) cat.runAction(data::action::cymbal);
    const int before = cat.currentAction();
    ask(cat);
    // Comparing with the action from before the call separates a new start from a scene that was
    // already running: with busyFirst, if the cymbal is still current after `ask`, the result is 0
    // even though the cat is busy.
    started = cat.busy() && cat.currentAction() != before ? cat.currentAction() : 0;
  });
  // The press runs inside cat.run; hiding at 101 ms lets run return just after it.
  host.hideAt(101);
  cat.run(data::action::idle);
  return started;
}

// Takes stage coordinates, as the press handler does; hover works in window coordinates, one pixel
// off (see the Hover test below).
int actionStartedBy(int x, int y) {
  return actionStartedBy([&](Scheduler& cat) { onStageLeftButtonPressed(cat, x, y); });
}

// The pointer one hover tick writes with the mouse at (x, y) in the window.
Bytes pointerAt(int x, int y) {
  RecordingHost host;
  // The window sits at (350, 110) on the screen and the mouse is offset from it, so the hover tick
  // must subtract the window's place to hit the intended region.
  host.windowPlace = {350, 110};
  host.mouse = {350 + x, 110 + y};
  onHoverTick(host);
  EXPECT_EQ(host.pointerWrites.size(), 1u);
  // Exactly one write is expected; with none, an empty Bytes is returned, so the caller's
  // comparison fails instead of reading a missing element.
  return host.pointerWrites.empty() ? Bytes{} : host.pointerWrites[0].pointer;
}

TEST(BodyRegions, NoPointLiesInTwoRegionsSoTheTestOrderOnlyDecidesSpeed) {
  // The scan runs one pixel beyond the stage on every side, from -1 to width and height inclusive,
  // so points on and just past the edges are covered too.
  for (int y = -1; y <= data::stagePictureHeight; ++y)
    for (int x = -1; x <= data::stagePictureWidth; ++x) {
      int holding = 0;
      for (const auto& region : data::bodyRegions) holding += data::contains(region, x, y);
      ASSERT_LE(holding, 1) << x << "," << y;
    }
  const std::set<int> hovered(data::hoverOrder.begin(), data::hoverOrder.end());
  // A set the size of the region list means hoverOrder names as many distinct numbers as there are
  // regions.
  EXPECT_EQ(hovered.size(), data::bodyRegions.size()) << "the hover order names every region once";
  EXPECT_EQ(data::hoverOrder[0], 6);
  EXPECT_EQ(data::hoverOrder[1], 7);
}

TEST(Click, EveryRegionStartsItsActionAndHoverShowsItsPicture) {
  for (const auto& region : data::bodyRegions) {
    // Bounds are exclusive (see the bounds test), so the midpoint is inside; for region 1 it is
    // ((91+122)/2, (284+319)/2) = (106, 301).
    const int x = (region.left + region.right) / 2, y = (region.top + region.bottom) / 2;
    const int action = actionStartedBy(x, y);
    // A drink-or-eat region draws one of the two actions at random, so either is accepted.
    if (region.action == data::drinkOrEat)
      EXPECT_TRUE(action == data::action::drink || action == data::action::eat) << action;
    else
      EXPECT_EQ(action, region.action) << "region " << region.number;
    EXPECT_EQ(pointerAt(x, y), pictureOf(region.number)) << "region " << region.number;
  }
}

TEST(Click, PlayingAPartByNumberIsAPressOnIt) {
  for (const auto& region : data::bodyRegions) {
    const int action = actionStartedBy([&](Scheduler& cat) { playBodyPart(cat, region.number); });
    if (region.action == data::drinkOrEat)
      EXPECT_TRUE(action == data::action::drink || action == data::action::eat) << action;
    else
      EXPECT_EQ(action, region.action) << "region " << region.number;
  }
  // Numbers that match no region must start nothing.
  for (const int number : {0, 18, -1})
    EXPECT_EQ(actionStartedBy([&](Scheduler& cat) { playBodyPart(cat, number); }), 0) << number;
  // Part 3 pressed while the cymbal plays must start nothing: a press on a busy cat is dropped,
  // not queued.
  EXPECT_EQ(actionStartedBy([](Scheduler& cat) { playBodyPart(cat, 3); }, true), 0)
      << "a part played while a scene plays";
}

TEST(Click, ARegionsBoundsAreOutsideAndOnePixelInIsInside) {
  // Region 1: 91 < x < 122, 284 < y < 319; scratch.
  struct Case {
    int x, y, action;
  };
  // Each pair puts the first point on a bound (nothing starts) and the second one pixel inside
  // (scratch, action 1). The corner case checks both axes at once.
  const Case cases[] = {
      {91, 300, 0},  {92, 300, 1},   // left
      {122, 300, 0}, {121, 300, 1},  // right
      {100, 284, 0}, {100, 285, 1},  // top
      {100, 319, 0}, {100, 318, 1},  // bottom
      {91, 284, 0},  {92, 285, 1},   // corner
  };
  for (const Case& c : cases) EXPECT_EQ(actionStartedBy(c.x, c.y), c.action) << c.x << "," << c.y;
}

TEST(Click, OutsideEveryRegionOrOutsideTheWindowStartsNothing) {
  // The room at the top left, below the cat, left of the stage, far below it, and one pixel before
  // the stage's corner.
  const std::pair<int, int> places[] = {{5, 5}, {300, 470}, {-40, 300}, {100, 9000}, {-1, -1}};
  for (auto [x, y] : places) EXPECT_EQ(actionStartedBy(x, y), 0) << x << "," << y;
}

TEST(Click, APressOffTheCatCarriesTheWindowBusyOrNotAndOneOnTheCatNever) {
  struct Case {
    const char* what;
    int x, y;
    bool duringCymbal;  // the chest's cymbal has started at 100 ms
    int action;         // what plays just after the press at 200 ms; 0 for nothing
    bool carries;
  };
  const Case cases[] = {
      {"the room", 5, 5, false, 0, true},
      {"the stage's edge", -1, -1, false, 0, true},
      {"a region's bound", 91, 300, false, 0, true},
      {"the paw", 100, 300, false, 1, false},
      {"the room, during the cymbal", 5, 5, true, 3, true},
      {"the paw, during the cymbal", 100, 300, true, 3, false},
  };
  for (const Case& c : cases) {
    RecordingHost host;
    Scheduler cat(host, host.petValues);
    // A press on the chest at (150, 300) starts the cymbal (action 3); the press at 200 ms then
    // meets it still playing.
    if (c.duringCymbal) host.at(100, [&] { onStageLeftButtonPressed(cat, 150, 300); });
    int action = 0;
    host.at(200, [&] {
      onStageLeftButtonPressed(cat, c.x, c.y);
      action = cat.busy() ? cat.currentAction() : 0;
    });
    host.hideAt(201);
    cat.run(data::action::idle);
    EXPECT_EQ(action, c.action) << c.what;
    // A press off the cat, even exactly on a region's bound, must carry the window once, at 200
    // ms, busy or not. A press on the paw must not, even when it is dropped during the cymbal.
    EXPECT_EQ(host.windowCarries,
              c.carries ? std::vector<std::uint32_t>{200} : std::vector<std::uint32_t>{})
        << c.what << ": carried at the press, and only then";
  }
}

TEST(Click, TheMouthSeedsTheGeneratorBeforeEveryDrawAndGivesBothDrinkAndEat) {
  RecordingHost host;
  Scheduler cat(host, host.petValues);
  std::multiset<int> started;
  int seedsBefore = 0;
  // A click on the mouth every 5 s (drinking takes 81 frames), at uneven times.
  for (std::uint32_t t = 1000; t < 200000; t += 5000 + t % 7) {
    host.at(t, [&] {
      seedsBefore = host.seeds;
      onStageLeftButtonPressed(cat, 160, 220);
      // Each press must seed the generator exactly once, before its draw.
      EXPECT_EQ(host.seeds, seedsBefore + 1);
      started.insert(cat.currentAction());
    });
  }
  host.hideAt(200000);
  cat.run(data::action::idle);
  // `started` is a multiset, so its size is the number of presses; seeds and draws must both match
  // it one for one.
  EXPECT_EQ(host.seeds, static_cast<int>(started.size()));
  EXPECT_EQ(host.draws.size(), started.size());
  for (int draw : host.draws) EXPECT_TRUE(draw == 1 || draw == 2) << draw;
  EXPECT_GT(started.count(data::action::drink), 5u);
  EXPECT_GT(started.count(data::action::eat), 5u);
}

TEST(Click, WhileAnActionPlaysIsDroppedAndTheNextAfterItIsTaken) {
  RecordingHost host;
  Scheduler cat(host, host.petValues);
  std::vector<bool> accepted;
  const auto press = [&](int x, int y) {
    return [&, x, y] {
      const bool wasBusy = cat.busy();
      onStageLeftButtonPressed(cat, x, y);
      // Accepted means idle before the press and busy after it, which is a new start, not the
      // scene that was already running.
      accepted.push_back(!wasBusy && cat.busy());
    };
  };
  // The cymbal's 13 frames of 50 ms run from 100 to 750 ms; the press at 760 ms comes 10 ms after
  // the last frame.
  host.at(100, press(150, 300));                 // chest: cymbal, 13 frames, to 750 ms
  host.at(400, press(100, 300));                 // paw: dropped
  host.at(100 + 13 * 50 + 10, press(100, 300));  // after the last frame: scratch
  host.hideAt(900);
  cat.run(data::action::idle);
  EXPECT_EQ(accepted, (std::vector<bool>{true, false, true}));
  int scratchFrames = 0;
  for (const auto& path : host.framePaths())
    scratchFrames += path.find("/scratch/") != std::string::npos;
  // A press at 400 ms that had been queued would change this count of scratch frame paths.
  EXPECT_EQ(scratchFrames, 56) << "the scratch started after the cymbal, not queued during it";
}

TEST(Hover, WritesThePointerOnEveryTickUnchangedAndWhileBusy) {
  RecordingHost host;
  Scheduler cat(host, host.petValues);
  host.mouse = {150, 300};  // over the chest, window at 0,0
  // Ticks every 100 ms from 100 to 2000 give 20 writes: every tick writes, even when the pointer
  // is unchanged and while the cymbal pressed at 450 ms plays.
  for (std::uint32_t t = 100; t <= 2000; t += 100) host.at(t, [&] { onHoverTick(host); });
  host.at(450, [&] { onStageLeftButtonPressed(cat, 150, 300); });
  host.at(950, [&] { host.mouse = {5, 5}; });
  host.hideAt(2000);
  cat.run(data::action::idle);
  ASSERT_EQ(host.pointerWrites.size(), 20u);
  for (const auto& write : host.pointerWrites)
    EXPECT_EQ(write.pointer, write.at < 1000 ? pictureOf(2) : handPointer) << write.at;
}

TEST(Hover, UsesWindowCoordinatesOnePixelFromTheClicksStageCoordinates) {
  // One screen pixel is (x, y) in the window and (x - 1, y - 1) inside the stage.
  struct Case {
    int windowX, windowY;
    bool pictureShows, pressStarts;
  };
  // Window x 92 is stage x 91, on region 1's left bound, so the press starts nothing while the
  // hover, which checks window coordinates against the same bounds, shows the picture. Window x
  // 122 is stage x 121, inside for the press but on the bound for the hover.
  const Case cases[] = {
      {92, 300, true, false},   // left bound: the picture a pixel before the press works
      {100, 285, true, false},  // top bound
      {122, 300, false, true},  // right bound: the press works a pixel after the hand
      {100, 319, false, true},  // bottom bound
      {100, 300, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pointerAt(c.windowX, c.windowY) == pictureOf(1), c.pictureShows)
        << c.windowX << "," << c.windowY;
    EXPECT_EQ(actionStartedBy(c.windowX - 1, c.windowY - 1) == 1, c.pressStarts)
        << c.windowX << "," << c.windowY;
  }
}

TEST(Hover, OffTheCatOrOffTheWindowIsTheHand) {
  // The room, then left of the screen, above the window, and far past both edges.
  const std::pair<int, int> places[] = {{5, 5}, {-200, 300}, {100, -3}, {2000, 2000}};
  for (auto [x, y] : places) EXPECT_EQ(pointerAt(x, y), handPointer) << x << "," << y;
}

}  // namespace
}  // namespace tibbo
