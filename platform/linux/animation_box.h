#pragma once
// The stage: a one-pixel sunken edge, a background picture and sprites above it.
#include <gtk/gtk.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "platform/linux/jpeg_picture.h"
#include "platform/linux/stage_pointer.h"

namespace tibbo::platform {

class AnimationBox {
 public:
  using PressHandler = std::function<void(int x, int y)>;

  AnimationBox(int width, int height, Picture background, PressHandler onLeftButtonPressed);
  GtkWidget* widget() const { return area_; }
  bool painted() const { return painted_; }

  int createSprite(int left, int top);  // returns the sprite's number, from 1
  // The old picture is dropped at once; the new bytes are decoded when the stage next
  // paints, which is when the picture is shown. Undecodable bytes leave no picture. A
  // picture given a name to keep it by (one that names these very bytes) is kept decoded
  // in the display server, and the same name later shows it again without decoding.
  void setSpritePicture(int sprite, Bytes picture, std::string keepAs = {});
  void setPointer(ByteView pointer) { pointer_->set(pointer); }

  // Called after every paint of the box.
  std::function<void()> onPainted;
  // Called when the pointer comes over the box (true) or leaves it (false), after its
  // place has been noted (platform/host.h).
  std::function<void(bool over)> onPointerCrossed;

 private:
  // What a sprite shows, in the display server: painting it uploads nothing.
  struct ShownPicture {
    std::string name;  // the name it is kept by; empty when it is not kept
    Picture surface;
    int width = 0, height = 0;
  };
  // Pictures kept decoded: the blink's three frames, which come round every few seconds.
  static constexpr std::size_t maxKeptPictures = 3;
  struct Sprite {
    int left = 0, top = 0;
    Bytes undecoded;     // bytes set since the last paint
    std::string keepAs;  // the name they may be kept by
    // The picture a scene's frames are decoded into, one after another; dropped when a
    // kept picture shows, so that a pet at rest holds no decoded frame of its own.
    Picture decodeTarget;
    std::shared_ptr<const ShownPicture> shown;  // nothing when the sprite shows no picture
  };
  std::shared_ptr<const ShownPicture> copyToServer(std::string name, cairo_surface_t* image);
  void decodeSetPictures();
  bool coversInside(const Sprite& sprite) const;
  void queueInsideRedraw();

  static gboolean draw(GtkWidget* widget, cairo_t* cr, gpointer self);
  static gboolean pressed(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static gboolean crossed(GtkWidget* widget, GdkEventCrossing* event, gpointer self);
  static void realized(GtkWidget* widget, gpointer self);

  GtkWidget* area_;
  Picture background_;  // in the display server once the box is realized
  PictureDecoder decoder_;
  std::vector<Sprite> sprites_;
  std::deque<std::shared_ptr<const ShownPicture>> kept_;  // the oldest first
  PressHandler onLeftButtonPressed_;
  std::unique_ptr<StagePointer> pointer_;
  bool painted_ = false;
};

}  // namespace tibbo::platform
