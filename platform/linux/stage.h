#pragma once
// The stage over GTK: a drawing area that paints the stage's pictures from the X server.
#include <gtk/gtk.h>

#include <memory>

#include "common/bytes.h"
#include "platform/linux/jpeg_picture.h"
#include "platform/linux/stage_pointer.h"
#include "platform/stage.h"

namespace tibbo::platform {

class GtkStage final : public Stage {
 public:
  GtkStage(int width, int height, Picture background, PressHandler onLeftButtonPressed);
  GtkWidget* widget() const { return area_; }

  void setPointer(ByteView pointer) override { pointer_->set(pointer); }

 private:
  std::unique_ptr<StagePicture> decode(ByteView jpeg, std::unique_ptr<StagePicture> reuse,
                                       bool kept) override;
  std::string decodeRefusal() const override { return decoder_.refusal(); }
  void queueInsideRedraw() override;

  static gboolean draw(GtkWidget* widget, cairo_t* cr, gpointer self);
  static gboolean pressed(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static gboolean crossed(GtkWidget* widget, GdkEventCrossing* event, gpointer self);
  static void realized(GtkWidget* widget, gpointer self);

  GtkWidget* area_;
  Picture background_;  // in the display server once the stage is realized
  PictureDecoder decoder_;
  std::unique_ptr<StagePointer> pointer_;
};

}  // namespace tibbo::platform
