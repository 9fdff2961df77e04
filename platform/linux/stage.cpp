#include "platform/linux/stage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/linux/server_picture.h"
#include "platform/linux/sunken_edge.h"
#include "platform/pointer_position.h"

namespace tibbo::platform {
namespace {

// A frame as the stage paints it: its copy in the display server, so that painting uploads
// nothing, and while the sprite owns it the picture it was decoded into, for the next frame
// to be decoded into in turn.
struct ServerFrame final : StagePicture {
  Picture onServer;
  Picture decoded;
  int pixelsWide = 0, pixelsHigh = 0;
  int width() const override { return pixelsWide; }
  int height() const override { return pixelsHigh; }
};

gboolean pointerMoved(GtkWidget*, GdkEventMotion* event, gpointer) {
  notePointerPosition(static_cast<int>(std::floor(event->x_root)),
                      static_cast<int>(std::floor(event->y_root)));
  return FALSE;
}

}  // namespace

GtkStage::GtkStage(int width, int height, Picture background, PressHandler onLeftButtonPressed)
    : Stage(width, height, std::move(onLeftButtonPressed)),
      area_(gtk_drawing_area_new()),
      background_(std::move(background)) {
  gtk_widget_set_size_request(area_, width, height);
  // Crossing and motion events tell where the pointer is (motion without asking the server,
  // a crossing with one question); the release ends a press that could have carried the
  // window.
  gtk_widget_add_events(area_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                   GDK_POINTER_MOTION_MASK | GDK_ENTER_NOTIFY_MASK |
                                   GDK_LEAVE_NOTIFY_MASK);
  g_signal_connect(area_, "motion-notify-event", G_CALLBACK(pointerMoved), nullptr);
  g_signal_connect(area_, "enter-notify-event", G_CALLBACK(crossed), this);
  g_signal_connect(area_, "leave-notify-event", G_CALLBACK(crossed), this);
  g_signal_connect(area_, "draw", G_CALLBACK(draw), this);
  g_signal_connect(area_, "button-press-event", G_CALLBACK(pressed), this);
  g_signal_connect(area_, "realize", G_CALLBACK(realized), this);
  pointer_ = std::make_unique<StagePointer>(area_);
}

gboolean GtkStage::draw(GtkWidget* widget, cairo_t* cr, gpointer self) {
  auto* stage = static_cast<GtkStage*>(self);
  stage->decodeSetPictures();
  const int width = gtk_widget_get_allocated_width(widget);
  const int height = gtk_widget_get_allocated_height(widget);
  paintSunkenEdge(cr, width, height);
  cairo_rectangle(cr, edge, edge, std::max(0, width - 2 * edge), std::max(0, height - 2 * edge));
  cairo_clip(cr);
  if (stage->background_ && !stage->backgroundCovered()) {
    cairo_set_source_surface(cr, stage->background_.get(), edge, edge);
    cairo_paint(cr);
  }
  stage->paintSprites([cr](int left, int top, const StagePicture& picture) {
    cairo_set_source_surface(cr, static_cast<const ServerFrame&>(picture).onServer.get(),
                             edge + left, edge + top);
    cairo_paint(cr);
  });
  stage->paintEnded();
  return TRUE;
}

std::unique_ptr<StagePicture> GtkStage::decode(ByteView jpeg, std::unique_ptr<StagePicture> reuse,
                                               bool kept) {
  Picture into;
  if (reuse) into = std::move(static_cast<ServerFrame&>(*reuse).decoded);
  Picture decoded = decoder_.decode(jpeg, std::move(into));
  if (!decoded) return nullptr;
  Picture copy = copyToServer(gtk_widget_get_window(area_), decoded.get());
  if (!copy) return nullptr;
  auto frame = std::make_unique<ServerFrame>();
  frame->onServer = std::move(copy);
  frame->pixelsWide = cairo_image_surface_get_width(decoded.get());
  frame->pixelsHigh = cairo_image_surface_get_height(decoded.get());
  // A kept picture is painted from the server alone: a pet at rest holds no decoded frame.
  if (!kept) frame->decoded = std::move(decoded);
  return frame;
}

void GtkStage::queueInsideRedraw() {
  gtk_widget_queue_draw_area(area_, edge, edge,
                             std::max(0, gtk_widget_get_allocated_width(area_) - 2 * edge),
                             std::max(0, gtk_widget_get_allocated_height(area_) - 2 * edge));
}

gboolean GtkStage::pressed(GtkWidget*, GdkEventButton* event, gpointer self) {
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) return FALSE;
  static_cast<GtkStage*>(self)->leftButtonPressed(static_cast<int>(event->x),
                                                  static_cast<int>(event->y));
  return FALSE;
}

// The X server reports a crossing whenever the pointer comes over the stage or leaves it:
// moved by the user, or the window moved, shown, or covered by another under a still
// pointer; a grab (a press held, the window manager moving the window) counts as a leave
// until it ends.
gboolean GtkStage::crossed(GtkWidget*, GdkEventCrossing* event, gpointer self) {
  // The toolkit makes up the stage's crossings itself (the stage is no window of the X
  // server's), and under a window manager that frames windows their screen coordinates
  // are off by the window's place. The server is asked instead: once per crossing.
  int x = static_cast<int>(std::floor(event->x_root));
  int y = static_cast<int>(std::floor(event->y_root));
  if (GdkDevice* device = gdk_event_get_device(reinterpret_cast<GdkEvent*>(event)))
    gdk_device_get_position(device, nullptr, &x, &y);
  notePointerPosition(x, y);
  // Into or out of a window inside the stage is no crossing of the stage's own edge.
  if (event->detail != GDK_NOTIFY_INFERIOR)
    static_cast<GtkStage*>(self)->pointerCrossed(event->type == GDK_ENTER_NOTIFY);
  return FALSE;
}

void GtkStage::realized(GtkWidget* widget, gpointer self) {
  auto* stage = static_cast<GtkStage*>(self);
  stage->pointer_->apply();
  // The background shows only where no frame covers the stage, which is seldom: it waits
  // in the display server rather than here.
  if (stage->background_)
    if (Picture copy =
            platform::copyToServer(gtk_widget_get_window(widget), stage->background_.get()))
      stage->background_ = std::move(copy);
}

}  // namespace tibbo::platform
