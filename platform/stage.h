#pragma once
// The stage: a one-pixel sunken edge, a background picture and sprites above it. What it
// shows, when a frame is decoded and which pictures stay decoded is decided here, the same on
// every system; each system's stage (GtkStage on Linux, Win32Stage on Windows) paints what it
// is given and reports presses, crossings and paints.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/bytes.h"

namespace tibbo::platform {

// A decoded picture, kept the way its system paints it.
class StagePicture {
 public:
  virtual ~StagePicture() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

class Stage {
 public:
  using PressHandler = std::function<void(int x, int y)>;
  static constexpr int edge = 1;  // the sunken edge; the inside starts one pixel in
  // Pictures kept decoded: the blink's three frames, which come round every few seconds.
  static constexpr std::size_t maxKeptPictures = 3;

  // A stage of `width` by `height` template pixels, edge included.
  Stage(int width, int height, PressHandler onLeftButtonPressed);
  virtual ~Stage() = default;
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  bool painted() const { return painted_; }

  int createSprite(int left, int top);  // returns the sprite's number, from 1
  // The old picture is dropped at once; the new bytes are decoded when the stage next
  // paints, which is when the picture is shown. Undecodable bytes leave no picture. A
  // picture given a name to keep it by (one that names these very bytes) is kept decoded,
  // and the same name later shows it again without decoding. Unknown sprites are ignored.
  // `source` names the file the bytes came from, for the line that says why a picture
  // could not be decoded (platform/failure_report.h).
  void setSpritePicture(int sprite, Bytes picture, std::string keepAs = {},
                        std::string source = {});
  // The pointer over the stage: the 4 bytes of the hand's number select the pointing hand,
  // the bytes of a cursor file its first image. Anything else leaves it as it was.
  virtual void setPointer(ByteView pointer) = 0;

  // Called after every paint of the stage.
  std::function<void()> onPainted;
  // Called when the pointer comes over the stage (true) or leaves it (false), after its
  // place has been noted (platform/pointer_position.h).
  std::function<void(bool over)> onPointerCrossed;

 protected:
  // For the system's paint, in this order: decode what was set since the last paint, paint
  // the edge, the background unless it is covered, then the sprites, then report the end.
  void decodeSetPictures();
  // Every frame of the cat covers the whole stage: painting the background under it would
  // only be painted over.
  bool backgroundCovered() const;
  // Calls `paint(left, top, picture)` for each sprite that shows a picture, bottom first;
  // (left, top) inside the edge. The pictures are those the system's decode() made.
  template <typename Paint>
  void paintSprites(Paint&& paint) const {
    for (const Sprite& sprite : sprites_)
      if (sprite.shown) paint(sprite.left, sprite.top, *sprite.shown->picture);
  }
  void paintEnded();

  // A left-button press at (x, y) of the stage, edge included, in template pixels.
  void leftButtonPressed(int x, int y);
  void pointerCrossed(bool over);

  // Decodes a JPEG frame into a picture the system paints; nothing when it cannot. `reuse`
  // is a picture of this stage's decode() that the sprite no longer shows, to decode into
  // when it has the frame's size. `kept`: the picture will be kept by name for a while.
  virtual std::unique_ptr<StagePicture> decode(ByteView jpeg, std::unique_ptr<StagePicture> reuse,
                                               bool kept) = 0;
  // Why the last decode() gave nothing, in a few words; empty when the system does not say.
  virtual std::string decodeRefusal() const { return {}; }
  // The sprites live inside the edge, which never changes.
  virtual void queueInsideRedraw() = 0;

 private:
  struct ShownPicture {
    std::string name;  // the name it is kept by; empty when it is not kept
    std::unique_ptr<StagePicture> picture;
  };
  struct Sprite {
    int left = 0, top = 0;
    Bytes undecoded;     // bytes set since the last paint
    std::string keepAs;  // the name they may be kept by
    std::string source;  // the file they came from
    // The sprite's own last frame, no longer shown, for the next frame to be decoded into;
    // dropped when a kept picture shows, so that a pet at rest holds no frame of its own.
    std::unique_ptr<StagePicture> reusable;
    std::shared_ptr<ShownPicture> shown;  // nothing when the sprite shows no picture
  };

  int width_, height_;
  std::vector<Sprite> sprites_;
  std::deque<std::shared_ptr<ShownPicture>> kept_;  // the oldest first
  PressHandler onLeftButtonPressed_;
  bool painted_ = false;
};

}  // namespace tibbo::platform
