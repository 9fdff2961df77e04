#include "platform/linux/animation_box.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/event_pump.h"
#include "platform/linux/server_picture.h"
#include "platform/linux/sunken_edge.h"
#include "platform/pointer_position.h"

namespace tibbo::platform {
namespace {

constexpr int edge = 1;  // the sunken edge; the inside starts one pixel in

gboolean pointerMoved(GtkWidget*, GdkEventMotion* event, gpointer) {
  notePointerPosition(static_cast<int>(std::floor(event->x_root)),
                      static_cast<int>(std::floor(event->y_root)));
  return FALSE;
}

}  // namespace

AnimationBox::AnimationBox(int width, int height, Picture background,
                           PressHandler onLeftButtonPressed)
    : area_(gtk_drawing_area_new()),
      background_(std::move(background)),
      onLeftButtonPressed_(std::move(onLeftButtonPressed)) {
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

gboolean AnimationBox::draw(GtkWidget* widget, cairo_t* cr, gpointer self) {
  auto* box = static_cast<AnimationBox*>(self);
  box->decodeSetPictures();
  const int width = gtk_widget_get_allocated_width(widget);
  const int height = gtk_widget_get_allocated_height(widget);
  paintSunkenEdge(cr, width, height);
  cairo_rectangle(cr, edge, edge, std::max(0, width - 2 * edge), std::max(0, height - 2 * edge));
  cairo_clip(cr);
  // Every frame of the cat covers the whole stage: painting the background under it
  // would only be painted over.
  const bool covered =
      std::any_of(box->sprites_.begin(), box->sprites_.end(),
                  [box](const Sprite& sprite) { return box->coversInside(sprite); });
  if (box->background_ && !covered) {
    cairo_set_source_surface(cr, box->background_.get(), edge, edge);
    cairo_paint(cr);
  }
  for (const Sprite& sprite : box->sprites_) {
    if (!sprite.shown) continue;
    cairo_set_source_surface(cr, sprite.shown->surface.get(), edge + sprite.left,
                             edge + sprite.top);
    cairo_paint(cr);
  }
  box->painted_ = true;
  if (box->onPainted) box->onPainted();
  return TRUE;
}

void AnimationBox::decodeSetPictures() {
  for (Sprite& sprite : sprites_) {
    if (sprite.undecoded.empty()) continue;
    const std::string keepAs = std::exchange(sprite.keepAs, {});
    const auto found = std::find_if(kept_.begin(), kept_.end(),
                                    [&](const auto& kept) { return kept->name == keepAs; });
    if (!keepAs.empty() && found != kept_.end()) {
      sprite.shown = *found;
    } else {
      sprite.decodeTarget = decoder_.decode(sprite.undecoded, std::move(sprite.decodeTarget));
      sprite.shown = copyToServer(keepAs, sprite.decodeTarget.get());
      if (sprite.shown && !keepAs.empty()) {
        kept_.push_back(sprite.shown);
        if (kept_.size() > maxKeptPictures) kept_.pop_front();
      }
    }
    if (sprite.shown && !sprite.shown->name.empty()) sprite.decodeTarget.reset();
    sprite.undecoded.clear();
  }
}

std::shared_ptr<const AnimationBox::ShownPicture> AnimationBox::copyToServer(
    std::string name, cairo_surface_t* image) {
  if (image == nullptr) return nullptr;
  Picture copy = platform::copyToServer(gtk_widget_get_window(area_), image);
  if (!copy) return nullptr;
  auto shown = std::make_shared<ShownPicture>();
  shown->name = std::move(name);
  shown->surface = std::move(copy);
  shown->width = cairo_image_surface_get_width(image);
  shown->height = cairo_image_surface_get_height(image);
  return shown;
}

bool AnimationBox::coversInside(const Sprite& sprite) const {
  if (!sprite.shown) return false;
  const int insideWidth = gtk_widget_get_allocated_width(area_) - 2 * edge;
  const int insideHeight = gtk_widget_get_allocated_height(area_) - 2 * edge;
  return sprite.left <= 0 && sprite.top <= 0 && sprite.left + sprite.shown->width >= insideWidth &&
         sprite.top + sprite.shown->height >= insideHeight;
}

// Sprites live inside the edge, which never changes.
void AnimationBox::queueInsideRedraw() {
  gtk_widget_queue_draw_area(area_, edge, edge,
                             std::max(0, gtk_widget_get_allocated_width(area_) - 2 * edge),
                             std::max(0, gtk_widget_get_allocated_height(area_) - 2 * edge));
}

gboolean AnimationBox::pressed(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* box = static_cast<AnimationBox*>(self);
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) return FALSE;
  if (!eventDeliveryEnabled() || !box->onLeftButtonPressed_) return FALSE;
  box->onLeftButtonPressed_(static_cast<int>(event->x) - edge, static_cast<int>(event->y) - edge);
  return FALSE;
}

// The X server reports a crossing whenever the pointer comes over the box or leaves it:
// moved by the user, or the window moved, shown, or covered by another under a still
// pointer; a grab (a press held, the window manager moving the window) counts as a leave
// until it ends.
gboolean AnimationBox::crossed(GtkWidget*, GdkEventCrossing* event, gpointer self) {
  // The toolkit makes up the stage's crossings itself (the stage is no window of the X
  // server's), and under a window manager that frames windows their screen coordinates
  // are off by the window's place. The server is asked instead: once per crossing.
  int x = static_cast<int>(std::floor(event->x_root));
  int y = static_cast<int>(std::floor(event->y_root));
  if (GdkDevice* device = gdk_event_get_device(reinterpret_cast<GdkEvent*>(event)))
    gdk_device_get_position(device, nullptr, &x, &y);
  notePointerPosition(x, y);
  auto* box = static_cast<AnimationBox*>(self);
  // Into or out of a window inside the box is no crossing of the box's own edge.
  if (event->detail != GDK_NOTIFY_INFERIOR && box->onPointerCrossed)
    box->onPointerCrossed(event->type == GDK_ENTER_NOTIFY);
  return FALSE;
}

void AnimationBox::realized(GtkWidget* widget, gpointer self) {
  auto* box = static_cast<AnimationBox*>(self);
  box->pointer_->apply();
  // The background shows only where no frame covers the stage, which is seldom: it waits
  // in the display server rather than here.
  if (box->background_)
    if (Picture copy =
            platform::copyToServer(gtk_widget_get_window(widget), box->background_.get()))
      box->background_ = std::move(copy);
}

int AnimationBox::createSprite(int left, int top) {
  Sprite created;
  created.left = left;
  created.top = top;
  sprites_.push_back(std::move(created));
  queueInsideRedraw();
  return static_cast<int>(sprites_.size());
}

void AnimationBox::setSpritePicture(int sprite, Bytes picture, std::string keepAs) {
  if (sprite < 1 || sprite > static_cast<int>(sprites_.size())) return;
  Sprite& target = sprites_[static_cast<std::size_t>(sprite - 1)];
  // The decode target stays, to be decoded into if the next picture has its size.
  target.shown.reset();
  target.undecoded = std::move(picture);
  target.keepAs = target.undecoded.empty() ? std::string() : std::move(keepAs);
  queueInsideRedraw();
}

}  // namespace tibbo::platform
