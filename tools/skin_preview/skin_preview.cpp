// Shows what skins look like on a window built like the pet's (a stage with its picture
// and sunken edge, the label in its clipping box, the button), dressed by the engine.
//   skin_preview <engine> <stage.jpg> <out.png> <skin.she>
//       the whole window, plain and with the glass, and the button's states
//   skin_preview <engine> <stage.jpg> <out.png> --sheet <skin.she>...
//       for each skin, the bottom of the window plain and with the glass
// Needs a display (any X server will do: xvfb-run).
#include <dlfcn.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "data/picture_sizes.h"
#include "data/window_layout.h"
#include "platform/linux/sunken_edge.h"

namespace {

using AttachRes = int (*)(const unsigned char*, int, const char*, int, int, int);
using SetAero = int (*)(int);

// The window's size comes from the shared layout data; every snapshot surface and every offset in
// the output image is measured in it.
constexpr int windowWidth = tibbo::data::petWindowWidth,
              windowHeight = tibbo::data::petWindowHeight;
constexpr int stageWidth = tibbo::data::stagePictureWidth;
constexpr int stageHeight = tibbo::data::stagePictureHeight;
// Places of the label's clipping box and of the button, read for their left, top, width and
// height.
constexpr tibbo::data::ControlPlace labelPlace = tibbo::data::identificationLabelPlace;
constexpr tibbo::data::ControlPlace buttonPlace = tibbo::data::closeButtonPlace;

// The label's lines side by side, as its one line shows them.
std::string oneLine(std::string_view text) {
  // Each "\r\n" pair becomes one space; a lone "\r" or "\n" is copied as it is. For example,
  // "ab\r\ncd" gives "ab cd".
  std::string line;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.compare(at, 2, "\r\n") == 0) {
      line += ' ';
      // Steps past the '\n' so the loop's own increment lands on the character after the pair.
      ++at;
    } else {
      line += text[at];
    }
  }
  return line;
}

// Handles to the widgets that later code needs again: the window to snapshot and the button whose
// states are set.
struct PetLikeWindow {
  GtkWidget* window = nullptr;
  GtkWidget* button = nullptr;
  GdkPixbuf* stage = nullptr;
};

// Paints the sunken edge over the whole area, then clips one pixel in from each side so the
// picture, drawn from (1, 1), cannot cover the edge. If the picture is null, only the edge shows.
// Returning TRUE stops other draw handlers from running for the area.
gboolean drawStage(GtkWidget* area, cairo_t* cr, gpointer picture) {
  const int width = gtk_widget_get_allocated_width(area);
  const int height = gtk_widget_get_allocated_height(area);
  tibbo::platform::paintSunkenEdge(cr, width, height);  // as the pet's stage paints it
  cairo_rectangle(cr, 1, 1, width - 2, height - 2);
  cairo_clip(cr);
  if (picture != nullptr) {
    gdk_cairo_set_source_pixbuf(cr, static_cast<GdkPixbuf*>(picture), 1, 1);
    cairo_paint(cr);
  }
  return TRUE;
}

// Builds an undecorated toplevel whose children sit at fixed spots in a GtkLayout. The sizes and
// places come from the shared layout data.
PetLikeWindow makeWindow(GdkPixbuf* stagePicture) {
  PetLikeWindow pet;
  pet.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(pet.window), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(pet.window), windowWidth, windowHeight);
  GtkWidget* layout = gtk_layout_new(nullptr, nullptr);
  gtk_container_add(GTK_CONTAINER(pet.window), layout);
  GtkWidget* stage = gtk_drawing_area_new();
  gtk_widget_set_size_request(stage, stageWidth, stageHeight);
  // The picture is handed over as user data and is not copied, so it must outlive the window.
  g_signal_connect(stage, "draw", G_CALLBACK(drawStage), stagePicture);
  GtkWidget* label = gtk_label_new(oneLine(tibbo::data::identificationText).c_str());
  gtk_label_set_single_line_mode(GTK_LABEL(label), TRUE);
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  gtk_label_set_yalign(GTK_LABEL(label), 0.5f);
  // With both policies external, the scrolled window cuts the label off at its box and shows no
  // scrollbars.
  GtkWidget* clip = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(clip), GTK_POLICY_EXTERNAL,
                                 GTK_POLICY_EXTERNAL);
  gtk_widget_set_size_request(clip, labelPlace.width, labelPlace.height);
  gtk_container_add(GTK_CONTAINER(clip), label);
  pet.button = gtk_button_new_with_label(tibbo::data::closeButtonText);
  gtk_widget_set_size_request(pet.button, buttonPlace.width, buttonPlace.height);
  // The pet's order: the stage at the bottom, the button on top.
  gtk_layout_put(GTK_LAYOUT(layout), stage, 0, 0);
  gtk_layout_put(GTK_LAYOUT(layout), clip, labelPlace.left, labelPlace.top);
  gtk_layout_put(GTK_LAYOUT(layout), pet.button, buttonPlace.left, buttonPlace.top);
  return pet;
}

// Drains pending GTK events 50 times with a 2 ms sleep between rounds, so restyling and redraws
// land before a snapshot. This takes at least 100 ms.
void settle() {
  for (int i = 0; i < 50; ++i) {
    while (gtk_events_pending()) gtk_main_iteration();
    g_usleep(2000);
  }
}

// Renders the widget tree into a new ARGB32 surface the size of the window; the caller must
// destroy it.
cairo_surface_t* snapshot(GtkWidget* window) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, windowWidth, windowHeight);
  cairo_t* cr = cairo_create(surface);
  gtk_widget_draw(window, cr);
  cairo_destroy(cr);
  return surface;
}

// Reads the whole file as bytes; a path that cannot be opened yields an empty vector.
std::vector<unsigned char> readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the band of the picture that starts at row sourceY and is height rows tall, one window
// wide, to (x, y). For example, a sourceY of windowHeight - 80 with a height of 80 gives the
// bottom 80 rows.
void paintAt(cairo_t* cr, cairo_surface_t* picture, double x, double y, double sourceY,
             double height) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, windowWidth, height);
  cairo_clip(cr);
  cairo_set_source_surface(cr, picture, x, y - sourceY);
  cairo_paint(cr);
  cairo_restore(cr);
}

// Draws dark bold 12-point text with its baseline at y.
void caption(cairo_t* cr, double x, double y, const std::string& text) {
  cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 12);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // Both modes need the engine, the stage picture, the output and at least one more argument, so
  // fewer exits with 2.
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: skin_preview <engine> <stage.jpg> <out.png> <skin.she>\n"
                 "       skin_preview <engine> <stage.jpg> <out.png> --sheet <skin.she>...\n");
    return 2;
  }
  // Fails, rather than aborting, when no display can be opened.
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "skin_preview: no display\n");
    return 1;
  }
  // RTLD_NOW resolves every symbol at once, so an engine with missing dependencies fails here
  // rather than at its first call.
  void* engine = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (engine == nullptr) {
    std::fprintf(stderr, "skin_preview: %s\n", dlerror());
    return 1;
  }
  auto attach = reinterpret_cast<AttachRes>(dlsym(engine, "SkinH_AttachRes"));
  auto aero = reinterpret_cast<SetAero>(dlsym(engine, "SkinH_SetAero"));
  if (attach == nullptr || aero == nullptr) {
    std::fprintf(stderr, "skin_preview: the engine lacks its functions\n");
    return 1;
  }
  // Null when the file cannot be loaded; the stage then shows only its edge.
  GdkPixbuf* stagePicture = gdk_pixbuf_new_from_file(argv[2], nullptr);
  PetLikeWindow pet = makeWindow(stagePicture);
  gtk_widget_show_all(pet.window);
  // The window is shown and settled before any skin is applied.
  settle();

  // Passes the skin's bytes and length to attach, then sets aero to 1 for the glass or 0 without
  // it. Aero is set even when attach refuses the skin. Settles afterwards and reports whether
  // attach returned 0.
  auto dress = [&](const char* skinPath, bool glass) {
    const std::vector<unsigned char> skin = readFile(skinPath);
    const int result = attach(skin.data(), static_cast<int>(skin.size()), "", 0, 0, 0);
    if (result != 0) std::fprintf(stderr, "skin_preview: %s refused (%d)\n", skinPath, result);
    aero(glass ? 1 : 0);
    settle();
    return result == 0;
  };

  const bool sheet = std::string(argv[4]) == "--sheet";
  cairo_surface_t* out;
  if (sheet) {
    // Each skin: the last 80 pixels of the window, plain and with the glass, named.
    constexpr int strip = 80, columns = 3, gap = 14, nameHeight = 18;
    // Skin paths after "--sheet". With 7 skins in 3 columns, rows = (7 + 2) / 3 = 3.
    const int count = argc - 5;
    // A cell holds the plain and glass strips side by side, 4 pixels apart, with the name above
    // them.
    const int cellWidth = 2 * windowWidth + gap, cellHeight = strip + nameHeight + gap;
    const int rows = (count + columns - 1) / columns;
    out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns * cellWidth + gap,
                                     rows * cellHeight + gap);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_paint(cr);
    for (int i = 0; i < count; ++i) {
      const char* path = argv[5 + i];
      const int row = i / columns;
      const double x = gap + (i % columns) * cellWidth, y = gap + row * cellHeight;
      std::string name = path;
      // When there is no '/', npos + 1 wraps to 0 and the whole path is kept.
      name = name.substr(name.find_last_of('/') + 1);
      caption(cr, x, y + 12, name);
      for (int glass = 0; glass < 2; ++glass) {
        // A refused skin keeps its name but leaves its strip empty, and the sheet goes on.
        if (!dress(path, glass != 0)) continue;
        cairo_surface_t* shot = snapshot(pet.window);
        paintAt(cr, shot, x + glass * (windowWidth + 4), y + nameHeight, windowHeight - strip,
                strip);
        cairo_surface_destroy(shot);
      }
    }
    cairo_destroy(cr);
  } else {
    // The whole window plain and with the glass, then the button's states close up.
    constexpr int gap = 16, stateHeight = 75;
    // Below the two windows come four state rows, each stateHeight tall plus 20 for its caption.
    out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2 * windowWidth + 3 * gap,
                                     windowHeight + 2 * gap + 4 * (stateHeight + 20) + gap);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_paint(cr);
    for (int glass = 0; glass < 2; ++glass) {
      // In this mode a refused skin ends the run with 1 and writes no image.
      if (!dress(argv[4], glass != 0)) return 1;
      cairo_surface_t* shot = snapshot(pet.window);
      paintAt(cr, shot, gap + glass * (windowWidth + gap), gap, 0, windowHeight);
      cairo_surface_destroy(shot);
      const struct {
        const char* name;
        GtkStateFlags flags;
      } states[] = {
          {"normal", GTK_STATE_FLAG_NORMAL},
          {"hover", GTK_STATE_FLAG_PRELIGHT},
          {"pressed", static_cast<GtkStateFlags>(GTK_STATE_FLAG_PRELIGHT | GTK_STATE_FLAG_ACTIVE)},
          {"focused", GTK_STATE_FLAG_FOCUSED}};
      double y = gap + windowHeight + gap;
      for (const auto& state : states) {
        // TRUE replaces the button's flags instead of adding to them, so each state starts clean.
        gtk_widget_set_state_flags(pet.button, state.flags, TRUE);
        // A ring shows only for focus the keyboard moved.
        if (state.flags & GTK_STATE_FLAG_FOCUSED) {
          gtk_window_set_focus_visible(GTK_WINDOW(pet.window), TRUE);
          gtk_widget_grab_focus(pet.button);
        }
        settle();
        cairo_surface_t* close = snapshot(pet.window);
        caption(cr, gap + glass * (windowWidth + gap), y + 13,
                std::string(state.name) + (glass ? ", glass" : ""));
        // Shows the bottom 75 rows of the window, below the state's caption.
        paintAt(cr, close, gap + glass * (windowWidth + gap), y + 18, windowHeight - stateHeight,
                stateHeight);
        cairo_surface_destroy(close);
        y += stateHeight + 20;
      }
      // Puts the button back to normal and unfocused so the glass pass starts the same way the
      // plain pass did.
      gtk_widget_set_state_flags(pet.button, GTK_STATE_FLAG_NORMAL, TRUE);
      gtk_window_set_focus(GTK_WINDOW(pet.window), nullptr);
    }
    cairo_destroy(cr);
  }
  // Exits with 1 when the PNG cannot be written.
  const bool written = cairo_surface_write_to_png(out, argv[3]) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(out);
  gtk_widget_destroy(pet.window);
  return written ? 0 : 1;
}
