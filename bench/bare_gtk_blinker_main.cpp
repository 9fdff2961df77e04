// A bare GTK 3 window that blinks the way a plain GTK program would: every 2.6 s it reads
// the three blink frames beside it, decodes each with gdk-pixbuf and draws it in a drawing
// area of the stage's size. The reference for "what the pet's idle blinking should cost".
// With POINTER_TIMER=1 in its environment it also asks where the pointer is every 100 ms, as the
// pet's hover timer does, and sets the drawing area's cursor to the hand when it changes.
#include <gtk/gtk.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <string>

#include "bench/bare_window.h"
#include "data/action_table.h"
#include "data/frame_names.h"
#include "data/picture_sizes.h"

namespace {

std::string frameFolder;
GdkPixbuf* shown = nullptr;
GtkWidget* stage = nullptr;
std::size_t step = 0;

void show(std::string_view name) {
  GError* error = nullptr;
  GdkPixbuf* picture = gdk_pixbuf_new_from_file((frameFolder + std::string(name)).c_str(), &error);
  if (picture == nullptr) {
    g_clear_error(&error);
    return;
  }
  if (shown != nullptr) g_object_unref(shown);
  shown = picture;
  gtk_widget_queue_draw(stage);
}

gboolean draw(GtkWidget*, cairo_t* cr, gpointer) {
  if (shown != nullptr) {
    gdk_cairo_set_source_pixbuf(cr, shown, 0, 0);
    cairo_paint(cr);
  }
  return FALSE;
}

// The three frames for 500 ms, 100 ms and the rest, as the pet blinks.
gboolean nextFrame(gpointer) {
  constexpr std::array<int, 3> holdMs = {tibbo::data::blinkRestingMs, tibbo::data::blinkShutMs,
                                         tibbo::data::idleRestMs};
  show(tibbo::data::blinkFrames[step]);
  g_timeout_add(static_cast<guint>(holdMs[step]), nextFrame, nullptr);
  step = (step + 1) % holdMs.size();
  return G_SOURCE_REMOVE;
}

gboolean notePointer(gpointer) {
  static int lastX = -1, lastY = -1;
  int x = 0, y = 0;
  GdkDisplay* display = gtk_widget_get_display(stage);
  gdk_device_get_position(gdk_seat_get_pointer(gdk_display_get_default_seat(display)), nullptr, &x,
                          &y);
  if (x != lastX || y != lastY) {
    lastX = x;
    lastY = y;
    if (GdkWindow* window = gtk_widget_get_window(stage)) {
      GdkCursor* hand = gdk_cursor_new_from_name(display, "pointer");
      gdk_window_set_cursor(window, hand);
      if (hand != nullptr) g_object_unref(hand);
    }
  }
  return G_SOURCE_CONTINUE;
}

std::string programFolder() {
  char path[PATH_MAX] = {};
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string folder(path, length > 0 ? static_cast<std::size_t>(length) : 0);
  return folder.substr(0, folder.rfind('/') + 1);
}

}  // namespace

int main(int argc, char** argv) {
  GtkWidget* window = makeBareWindow(&argc, &argv);
  if (window == nullptr) return 1;
  frameFolder = programFolder() + std::string(tibbo::data::animationsFolder) + "/";
  stage = gtk_drawing_area_new();
  gtk_widget_set_size_request(stage, tibbo::data::stagePictureWidth,
                              tibbo::data::stagePictureHeight);
  gtk_widget_set_halign(stage, GTK_ALIGN_START);
  gtk_widget_set_valign(stage, GTK_ALIGN_START);
  g_signal_connect(stage, "draw", G_CALLBACK(draw), nullptr);
  gtk_container_add(GTK_CONTAINER(window), stage);
  gtk_widget_show_all(window);
  nextFrame(nullptr);
  if (g_strcmp0(g_getenv("POINTER_TIMER"), "1") == 0) g_timeout_add(100, notePointer, nullptr);
  gtk_main();
  return 0;
}
