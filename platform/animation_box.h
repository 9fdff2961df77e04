#pragma once
// The stage: a one-pixel sunken edge, a background picture and sprites above it.
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/bytes.h"
#include "platform/jpeg_picture.h"
#include "platform/stage_pointer.h"

namespace tibbo::platform {

class AnimationBox {
 public:
  using PressHandler = std::function<void(int x, int y, int keys)>;

  AnimationBox(int width, int height, Picture background, PressHandler onLeftButtonPressed);
  GtkWidget* widget() const { return area_; }
  bool painted() const { return painted_; }

  int createSprite(int left, int top);  // returns the sprite's number, from 1
  // The old picture is dropped at once; the new bytes are decoded when the stage next
  // paints, which is when the picture is shown. Undecodable bytes leave no picture.
  void setSpritePicture(int sprite, Bytes picture);
  void setPointer(ByteView pointer) { pointer_->set(pointer); }

  // Called after every paint of the box.
  std::function<void()> onPainted;
  // Called when the pointer comes over the box (true) or leaves it (false), after its
  // place has been noted (platform/host.h).
  std::function<void(bool over)> onPointerCrossed;

 private:
  struct Sprite {
    int left = 0, top = 0;
    Picture picture;     // decoded, or the surface the next picture is decoded into
    Bytes undecoded;     // bytes set since the last paint
    bool shown = false;  // whether `picture` holds what the sprite shows
  };
  void decodeSetPictures();
  bool coversInside(const Sprite& sprite) const;
  void queueInsideRedraw();

  static gboolean draw(GtkWidget* widget, cairo_t* cr, gpointer self);
  static gboolean pressed(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static gboolean crossed(GtkWidget* widget, GdkEventCrossing* event, gpointer self);
  static void realized(GtkWidget* widget, gpointer self);

  GtkWidget* area_;
  Picture background_;
  JpegDecoder decoder_;
  std::vector<Sprite> sprites_;
  PressHandler onLeftButtonPressed_;
  std::unique_ptr<StagePointer> pointer_;
  bool painted_ = false;
};

}  // namespace tibbo::platform
