// The skin engine: a skin's style sheet and pictures become a GTK CSS provider for the whole
// screen, so every window of the process is dressed without the engine being told of any.
// What CSS cannot reach is done here: the style classes that switch the glass on, the
// visual with alpha that lets the desktop show through, and the stage's sunken edge (a
// drawing area paints its own, so its parent paints the skin's over it).
#include "skin/skin_engine.h"

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "skin/picture_files.h"
#include "skin/skin_file.h"
#include "skin/skin_style.h"

namespace {

using tibbo::skin::ColourShift;
using tibbo::skin::SkinContents;

constexpr const char* glassClass = "skin-glass";
constexpr const char* seeThroughClass = "skin-see-through";
constexpr const char* sunkenEdgeClass = "skin-sunken-edge";
constexpr const char* edgePainterKey = "skin-edge-painter";

struct Engine {
  GtkCssProvider* provider = nullptr;  // the attached skin's, on the default screen
  bool glass = false;
  bool hooksInstalled = false;
};
Engine engine;

template <typename T>
struct GObjectDeleter {
  void operator()(T* p) const { g_object_unref(p); }
};

// A picture as GTK will read it, its colours shifted first when asked to. It is decoded
// here either way, so that a damaged picture refuses the skin now rather than leaving a
// hole in a window later; one whose header declares more than the engines take is refused
// before anything is decoded, as a few hundred bytes can declare gigabytes.
GBytes* pictureBytes(std::span<const std::uint8_t> png, const ColourShift& shift) {
  if (!tibbo::skin::withinLargestPictureSide(png)) return nullptr;
  std::unique_ptr<GdkPixbufLoader, GObjectDeleter<GdkPixbufLoader>> loader(
      gdk_pixbuf_loader_new_with_type("png", nullptr));
  if (!loader) return nullptr;
  const bool written = gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), nullptr);
  const bool closed = gdk_pixbuf_loader_close(loader.get(), nullptr);
  GdkPixbuf* decoded = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (!written || !closed || decoded == nullptr) return nullptr;
  if (shift.none()) return g_bytes_new(png.data(), png.size());

  std::unique_ptr<GdkPixbuf, GObjectDeleter<GdkPixbuf>> pixbuf(gdk_pixbuf_copy(decoded));
  if (!pixbuf) return nullptr;
  tibbo::skin::shiftPixels(gdk_pixbuf_get_pixels(pixbuf.get()), gdk_pixbuf_get_width(pixbuf.get()),
                           gdk_pixbuf_get_height(pixbuf.get()),
                           gdk_pixbuf_get_rowstride(pixbuf.get()),
                           gdk_pixbuf_get_n_channels(pixbuf.get()), shift);
  gchar* buffer = nullptr;
  gsize size = 0;
  if (!gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &size, "png", nullptr, nullptr))
    return nullptr;
  return g_bytes_new_take(buffer, size);
}

struct PreparedSkin {
  std::string styleSheet;
  std::map<std::string, GBytes*> pictures;  // owned until handed to replaceServedPictures
  PreparedSkin() = default;
  PreparedSkin(const PreparedSkin&) = delete;
  PreparedSkin& operator=(const PreparedSkin&) = delete;
  ~PreparedSkin() {
    for (auto& [name, bytes] : pictures) g_bytes_unref(bytes);
  }
};

// The style sheet with its pictures' URLs and colours shifted, and the pictures it names.
bool prepare(const SkinContents& skin, const ColourShift& shift, PreparedSkin& prepared) {
  const std::string prefix = tibbo::skin::nextPictureUrlPrefix();
  std::optional<std::string> sheet = tibbo::skin::prepareStyleSheet(
      skin.styleSheet, shift, [&](std::string_view name) -> std::optional<std::string> {
        const std::string key(name);
        if (prepared.pictures.contains(key)) return prefix + key;
        for (const auto& picture : skin.pictures) {
          if (picture.name != name) continue;
          GBytes* bytes = pictureBytes(picture.png, shift);
          if (bytes == nullptr) return std::nullopt;
          prepared.pictures.emplace(key, bytes);
          return prefix + key;
        }
        return std::nullopt;
      });
  if (!sheet) return false;
  prepared.styleSheet = std::move(*sheet);
  return true;
}

// The stage draws its own sunken edge and claims its whole draw signal, so the skin's
// edge is painted by its parent, after the children, as the style sheet describes it.
gboolean paintSunkenEdges(GtkWidget* parent, cairo_t* cr, gpointer) {
  if (engine.provider == nullptr || !GTK_IS_CONTAINER(parent)) return FALSE;
  GList* children = gtk_container_get_children(GTK_CONTAINER(parent));
  for (GList* item = children; item != nullptr; item = item->next) {
    GtkWidget* child = GTK_WIDGET(item->data);
    GtkStyleContext* style = gtk_widget_get_style_context(child);
    if (!gtk_widget_is_drawable(child) || !gtk_style_context_has_class(style, sunkenEdgeClass))
      continue;
    // Each of the parent's own windows gets a draw; paint in the one the child lies in.
    GdkWindow* childIn = gtk_widget_get_has_window(child)
                             ? gdk_window_get_parent(gtk_widget_get_window(child))
                             : gtk_widget_get_window(child);
    if (childIn == nullptr || !gtk_cairo_should_draw_window(cr, childIn)) continue;
    int x = 0, y = 0;
    if (!gtk_widget_translate_coordinates(child, parent, 0, 0, &x, &y)) continue;
    gtk_render_frame(style, cr, x, y, gtk_widget_get_allocated_width(child),
                     gtk_widget_get_allocated_height(child));
  }
  g_list_free(children);
  return FALSE;
}

// Drawing areas (the stage) get the sunken edge's style class and a painter in their parent.
void markDrawingAreas(GtkWidget* widget) {
  if (GTK_IS_DRAWING_AREA(widget)) {
    gtk_style_context_add_class(gtk_widget_get_style_context(widget), sunkenEdgeClass);
    GtkWidget* parent = gtk_widget_get_parent(widget);
    if (parent != nullptr && g_object_get_data(G_OBJECT(parent), edgePainterKey) == nullptr) {
      g_signal_connect_after(parent, "draw", G_CALLBACK(paintSunkenEdges), nullptr);
      g_object_set_data(G_OBJECT(parent), edgePainterKey, GINT_TO_POINTER(1));
    }
    gtk_widget_queue_draw(parent != nullptr ? parent : widget);
  }
  if (GTK_IS_CONTAINER(widget))
    gtk_container_forall(
        GTK_CONTAINER(widget), [](GtkWidget* child, gpointer) { markDrawingAreas(child); },
        nullptr);
}

bool canSeeThrough(GdkScreen* screen) {
  return gdk_screen_is_composited(screen) && gdk_screen_get_rgba_visual(screen) != nullptr;
}

// The glass classes as the engine's state and the screen say. A window not yet realized
// is given the visual with alpha if the screen can show through it; one already realized
// keeps the visual it has, and is clear only if that one has alpha.
void dressGlass(GtkWidget* window) {
  GtkStyleContext* style = gtk_widget_get_style_context(window);
  if (!engine.glass) {
    gtk_style_context_remove_class(style, glassClass);
    gtk_style_context_remove_class(style, seeThroughClass);
    return;
  }
  gtk_style_context_add_class(style, glassClass);
  GdkScreen* screen = gtk_widget_get_screen(window);
  GdkVisual* alphaVisual = gdk_screen_get_rgba_visual(screen);
  if (canSeeThrough(screen) && !gtk_widget_get_realized(window))
    gtk_widget_set_visual(window, alphaVisual);
  if (canSeeThrough(screen) && gtk_widget_get_visual(window) == alphaVisual)
    gtk_style_context_add_class(style, seeThroughClass);
  else
    gtk_style_context_remove_class(style, seeThroughClass);
}

void dressWindow(GtkWidget* window) {
  if (gtk_widget_get_parent(window) != nullptr) return;  // toplevels only
  markDrawingAreas(window);
  dressGlass(window);
  gtk_widget_queue_draw(window);
}

void dressEveryWindow() {
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr; item = item->next)
    dressWindow(GTK_WIDGET(item->data));
  g_list_free(windows);
}

void onCompositedChanged(GdkScreen*, gpointer) { dressEveryWindow(); }

// Windows shown later are dressed as they map: the classes and the edge painters. By then
// GTK has realized them, so they keep their visual: frosted glass, unless they already
// have one with alpha. (The pet's one window is there when the engine is first called.)
gboolean onWindowMapping(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  GObject* object = static_cast<GObject*>(g_value_get_object(&values[0]));
  if (GTK_IS_WINDOW(object)) dressWindow(GTK_WIDGET(object));
  return TRUE;
}

void installHooks(GdkScreen* screen) {
  if (engine.hooksInstalled) return;
  engine.hooksInstalled = true;
  g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, onWindowMapping, nullptr,
                             nullptr);
  g_signal_connect(screen, "composited-changed", G_CALLBACK(onCompositedChanged), nullptr);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int SkinH_AttachRes(const unsigned char* bytes, int length,
                                                           const char* /*password*/, int hue,
                                                           int saturation, int brightness) {
  if (bytes == nullptr || length <= 0) return skinNoBytes;
  const std::optional<SkinContents> skin =
      tibbo::skin::readSkinFile({bytes, static_cast<std::size_t>(length)});
  if (!skin) return skinUnreadable;
  GdkScreen* screen = gdk_screen_get_default();
  if (screen == nullptr) return skinNoDisplay;
  if (!tibbo::skin::servePictureFiles()) return skinNoDisplay;
  PreparedSkin prepared;
  if (!prepare(*skin, {hue, saturation, brightness}, prepared)) return skinUnreadable;

  GtkCssProvider* provider = gtk_css_provider_new();
  GError* error = nullptr;
  if (!gtk_css_provider_load_from_data(provider, prepared.styleSheet.data(),
                                       static_cast<gssize>(prepared.styleSheet.size()), &error)) {
    g_clear_error(&error);
    g_object_unref(provider);
    return skinRefusedByGtk;
  }
  if (engine.provider != nullptr) {
    gtk_style_context_remove_provider_for_screen(screen, GTK_STYLE_PROVIDER(engine.provider));
    g_object_unref(engine.provider);
  }
  engine.provider = provider;
  tibbo::skin::replaceServedPictures(std::move(prepared.pictures));
  prepared.pictures.clear();
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  installHooks(screen);
  dressEveryWindow();
  return 0;
}

__attribute__((visibility("default"))) int SkinH_SetAero(int on) {
  GdkScreen* screen = gdk_screen_get_default();
  if (screen == nullptr) return skinNoDisplay;
  engine.glass = on != 0;
  installHooks(screen);
  dressEveryWindow();
  return 0;
}

}  // extern "C"
