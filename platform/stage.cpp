/*
 * Keeps the stage's sprites and decides what each one shows, leaving painting and JPEG decoding to
 * the system's subclass. setSpritePicture only stores bytes and queues a redraw; the next paint
 * calls decodeSetPictures, which decodes them, reuses a kept picture of the same name, or decodes
 * into the sprite's previous frame. Named pictures are shared through kept_, at most
 * maxKeptPictures of them, oldest dropped first. Presses arrive in stage pixels and leave shifted
 * inside the edge.
 */
#include "platform/stage.h"

#include <algorithm>
#include <utility>

#include "platform/event_pump.h"
#include "platform/failure_report.h"

namespace tibbo::platform {

Stage::Stage(int width, int height, PressHandler onLeftButtonPressed)
    : width_(width), height_(height), onLeftButtonPressed_(std::move(onLeftButtonPressed)) {}

int Stage::createSprite(int left, int top) {
  Sprite created;
  created.left = left;
  created.top = top;
  sprites_.push_back(std::move(created));
  queueInsideRedraw();
  // Sprite numbers are 1-based: the first sprite created is 1.
  return static_cast<int>(sprites_.size());
}

void Stage::setSpritePicture(int sprite, Bytes picture, std::string keepAs, std::string source) {
  if (sprite < 1 || sprite > static_cast<int>(sprites_.size())) return;
  Sprite& target = sprites_[static_cast<std::size_t>(sprite - 1)];
  // A frame that is not kept by name is the sprite's own: the next frame may be decoded
  // into it.
  if (target.shown && target.shown->name.empty() && target.shown.use_count() == 1)
    target.reusable = std::move(target.shown->picture);
  target.shown.reset();
  target.undecoded = std::move(picture);
  // An empty picture clears the name, so the sprite shows nothing after the next paint instead of
  // looking up a kept picture.
  target.keepAs = target.undecoded.empty() ? std::string() : std::move(keepAs);
  target.source = std::move(source);
  queueInsideRedraw();
}

void Stage::decodeSetPictures() {
  for (Sprite& sprite : sprites_) {
    if (sprite.undecoded.empty()) continue;
    const std::string keepAs = std::exchange(sprite.keepAs, {});
    const auto found = std::find_if(kept_.begin(), kept_.end(),
                                    [&](const auto& kept) { return kept->name == keepAs; });
    // kept_ holds only named pictures, so an empty keepAs never takes this branch even if the
    // search found something.
    if (!keepAs.empty() && found != kept_.end()) {
      sprite.shown = *found;
    } else if (std::unique_ptr<StagePicture> picture =
                   decode(sprite.undecoded, std::move(sprite.reusable), !keepAs.empty())) {
      sprite.shown = std::make_shared<ShownPicture>(ShownPicture{keepAs, std::move(picture)});
      if (!keepAs.empty()) {
        kept_.push_back(sprite.shown);
        // Dropping the oldest name does not free a picture a sprite still shows; its shared_ptr
        // keeps it alive until the sprite moves on.
        if (kept_.size() > maxKeptPictures) kept_.pop_front();
      }
    } else {
      // When decode() fails, the reusable frame it was handed is gone, and the sprite shows no
      // picture.
      const std::string why = decodeRefusal();
      explainFailure("frame", sprite.source, why.empty() ? "it could not be shown" : why);
    }
    // A sprite resting on a kept picture lets its own spare frame go.
    if (sprite.shown && !sprite.shown->name.empty()) sprite.reusable.reset();
    sprite.undecoded.clear();
  }
}

bool Stage::backgroundCovered() const {
  // Example: a 202 by 152 stage has a 200 by 150 inside; a 200 by 150 sprite at (0, 0) covers it.
  const int insideWidth = width_ - 2 * edge, insideHeight = height_ - 2 * edge;
  return std::any_of(sprites_.begin(), sprites_.end(), [&](const Sprite& sprite) {
    if (!sprite.shown) return false;
    const StagePicture& picture = *sprite.shown->picture;
    return sprite.left <= 0 && sprite.top <= 0 && sprite.left + picture.width() >= insideWidth &&
           sprite.top + picture.height() >= insideHeight;
  });
}

void Stage::paintEnded() {
  painted_ = true;
  if (onPainted) onPainted();
}

void Stage::leftButtonPressed(int x, int y) {
  // Presses are dropped while event delivery is off; subtracting the edge turns stage pixel (1, 1)
  // into inside (0, 0).
  if (eventDeliveryEnabled() && onLeftButtonPressed_) onLeftButtonPressed_(x - edge, y - edge);
}

void Stage::pointerCrossed(bool over) {
  if (onPointerCrossed) onPointerCrossed(over);
}

}  // namespace tibbo::platform
