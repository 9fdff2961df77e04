// What the stage shows and when it decodes, on a stage whose "system" only counts: the same
// rules hold for the stage on every system, which only paints what it is given.
#include "platform/stage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/event_pump.h"

namespace tibbo::platform {
namespace {

// The stage has a one-pixel edge on every side: presses are moved by one, and a sprite at 0,0 of
// 10 by 8 fills the inside, so sprite places are in inside coordinates.
constexpr int stageWidth = 12, stageHeight = 10;  // the inside is 10 by 8

// A picture that is only its size, which is enough for the cover checks.
struct FakePicture final : StagePicture {
  FakePicture(int w, int h) : w(w), h(h) {}
  int width() const override { return w; }
  int height() const override { return h; }
  int w, h;
};

// "Decodes" two bytes, width and height; a single byte is undecodable.
class CountingStage final : public Stage {
 public:
  explicit CountingStage(PressHandler onPress = {})
      : Stage(stageWidth, stageHeight, std::move(onPress)) {}
  void setPointer(ByteView) override {}

  // A paint as the system does it; what it painted, bottom first.
  std::vector<const StagePicture*> paint() {
    decodeSetPictures();
    std::vector<const StagePicture*> painted;
    // Keeps each picture's address, so tests can tell a kept or reused picture from a new one.
    paintSprites([&](int, int, const StagePicture& picture) { painted.push_back(&picture); });
    paintEnded();
    return painted;
  }
  bool covered() const { return backgroundCovered(); }
  void press(int x, int y) { leftButtonPressed(x, y); }

  int decodes = 0;
  // Holds only the address of the picture offered for reuse. The picture itself is released when
  // decode returns, so this is for comparison and is never read.
  const StagePicture* lastReuse = nullptr;
  int redraws = 0;

 private:
  std::unique_ptr<StagePicture> decode(ByteView jpeg, std::unique_ptr<StagePicture> reuse,
                                       bool) override {
    ++decodes;
    lastReuse = reuse.get();
    // Any other size, the empty one included, fails to decode.
    if (jpeg.size() != 2) return nullptr;
    return std::make_unique<FakePicture>(jpeg[0], jpeg[1]);
  }
  void queueInsideRedraw() override { ++redraws; }
};

Bytes frame(int width = 10, int height = 8) {
  return Bytes{static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height)};
}

TEST(StageTest, KeptPicturesShowAgainWithoutDecodingAndOnlyTheLatestThreeStay) {
  CountingStage stage;
  const int sprite = stage.createSprite(0, 0);
  // The blink's three frames, again, then a fourth kept picture, which drops the oldest.
  const struct {
    const char* keepAs;
    int decodesAfter;
  } steps[] = {{"open", 1}, {"half", 2},  {"shut", 3}, {"open", 3},
               {"shut", 3}, {"other", 4}, {"half", 4}, {"open", 5}};
  // Kept pictures leave in the order they were first kept, and showing one again does not renew
  // it. After open, half, shut and other, open is dropped (decode 5) while half, which was shown
  // longer ago, stays.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.keepAs);
    stage.setSpritePicture(sprite, frame(), step.keepAs);
    EXPECT_EQ(stage.paint().size(), 1u);
    EXPECT_EQ(stage.decodes, step.decodesAfter);
  }
}

TEST(StageTest, TheNextFrameIsDecodedIntoTheSpritesOwnLastOneButNeverIntoAKeptOne) {
  CountingStage stage;
  const int sprite = stage.createSprite(0, 0);
  stage.setSpritePicture(sprite, frame());
  const StagePicture* first = stage.paint().front();
  stage.setSpritePicture(sprite, frame());
  stage.paint();
  // The second plain frame was decoded into the first one's picture.
  EXPECT_EQ(stage.lastReuse, first);

  stage.setSpritePicture(sprite, frame(), "open");
  const StagePicture* kept = stage.paint().front();
  // The sprite now shows a kept picture, which the next decode must not overwrite.
  stage.setSpritePicture(sprite, frame());
  stage.paint();
  EXPECT_EQ(stage.lastReuse, nullptr);  // a pet at rest holds no frame of its own
  stage.setSpritePicture(sprite, frame(), "open");
  // The kept picture is shown again as the same object, without a decode.
  EXPECT_EQ(stage.paint().front(), kept);
}

TEST(StageTest, NoPictureShowsForUndecodableOrNoBytesOrAnUnknownSprite) {
  CountingStage stage;
  const int sprite = stage.createSprite(0, 0);
  stage.setSpritePicture(sprite, frame());
  stage.paint();
  // A failed decode leaves the sprite with nothing to show and keeps nothing under the name.
  for (const Bytes& bytes : {Bytes{1}, Bytes{}}) {
    stage.setSpritePicture(sprite, bytes, "open");
    EXPECT_TRUE(stage.paint().empty());
  }
  stage.setSpritePicture(sprite, frame(), "open");  // nothing was kept under that name
  EXPECT_EQ(stage.paint().size(), 1u);
  for (const int unknown : {0, 2, -1}) stage.setSpritePicture(unknown, frame());
  EXPECT_EQ(stage.paint().size(), 1u);
}

TEST(StageTest, TheBackgroundIsCoveredOnlyByASpriteOverTheWholeInside) {
  const struct {
    int left, top, width, height;
    bool covers;
  } cases[] = {{0, 0, 10, 8, true},
               {-2, -1, 14, 10, true},
               {1, 0, 10, 8, false},
               {0, 0, 9, 8, false},
               {0, 0, 10, 7, false}};
  for (const auto& each : cases) {
    SCOPED_TRACE(testing::Message()
                 << each.left << "," << each.top << " " << each.width << "x" << each.height);
    CountingStage stage;
    // For example, left 1 with width 10 spans columns 1 to 10 and leaves column 0 bare; a sprite 9
    // wide or 7 high leaves a strip uncovered.
    const int sprite = stage.createSprite(each.left, each.top);
    EXPECT_FALSE(stage.covered());
    stage.setSpritePicture(sprite, frame(each.width, each.height));
    stage.paint();
    EXPECT_EQ(stage.covered(), each.covers);
  }
}

TEST(StageTest, PressesArriveInsideTheEdgeWhileEventsAreDeliveredAndPaintsAreReported) {
  std::vector<std::pair<int, int>> presses;
  CountingStage stage([&](int x, int y) { presses.emplace_back(x, y); });
  int paints = 0;
  stage.onPainted = [&] { ++paints; };
  stage.press(1, 1);
  // Event delivery is global state, so it is turned back on before the test ends. The press made
  // while it was off is dropped.
  setEventDelivery(false);
  stage.press(5, 5);
  setEventDelivery(true);
  stage.press(7, 3);
  // Each press lands one less on both axes: 1,1 becomes 0,0 and 7,3 becomes 6,2.
  EXPECT_EQ(presses, (std::vector<std::pair<int, int>>{{0, 0}, {6, 2}}));
  EXPECT_FALSE(stage.painted());
  stage.paint();
  EXPECT_TRUE(stage.painted());
  EXPECT_EQ(paints, 1);
}

}  // namespace
}  // namespace tibbo::platform
