#include "platform/host.h"

#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <malloc.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>

#include "platform/event_pump.h"
#include "platform/files.h"

namespace tibbo::platform {
namespace {

bool displayOpen = false;
void (*closeSignalHandler)() = nullptr;

// Without a display nothing can go on; GDK's own handler would end the program with
// code 1 and no word. This says what happened and ends like the other host errors.
int onDisplayLost(Display* display) {
  const char* name = display != nullptr ? DisplayString(display) : "";
  std::fprintf(stderr, "tibbo: lost the connection to the X server %s; the pet cannot go on.\n",
               name != nullptr ? name : "");
  ::_exit(255);
}

// GTK draws every window in the screen's own visual. On one without true colour (an 8-bit
// PseudoColor server) or with fewer than 16 bits, the window maps and stays black: no cat,
// no band, no button, and nothing said. Better to say so and end as without a display.
bool canDrawOn(GdkScreen* screen) {
  GdkVisual* visual = screen != nullptr ? gdk_screen_get_system_visual(screen) : nullptr;
  if (visual != nullptr && gdk_visual_get_visual_type(visual) == GDK_VISUAL_TRUE_COLOR &&
      gdk_visual_get_depth(visual) >= 16)
    return true;
  std::fprintf(stderr,
               "tibbo: cannot draw on this display (%d bits, not TrueColor). The pet needs a "
               "TrueColor display of 16 bits or more.\n",
               visual != nullptr ? gdk_visual_get_depth(visual) : 0);
  return false;
}

gboolean onCloseSignal(gpointer) {
  if (closeSignalHandler != nullptr && eventDeliveryEnabled()) closeSignalHandler();
  return G_SOURCE_CONTINUE;
}

}  // namespace

bool initialiseHost() {
  // A frame the stage shows is a 600 kB block that lives for one picture. Left to itself
  // the allocator raises its threshold for mapping blocks of their own to the size of the
  // first one freed, and later frames then stay in the heap after they are freed; a fixed
  // threshold gives each frame back to the system when it goes.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // The pet places its own window and reads the pointer anywhere on the screen, which
  // only X11 allows; on Wayland desktops it runs through XWayland.
  gdk_set_allowed_backends("x11");
  // GDK looks for OpenGL visuals when it opens the display, which on some X servers loads
  // the whole software renderer (about 55 MB resident, tens of milliseconds at start).
  // The pet paints with cairo alone; a user's own setting still wins.
  g_setenv("GDK_GL", "disable", FALSE);
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr,
                 "tibbo: cannot open a display. The pet needs an X11 display (or XWayland); "
                 "check that DISPLAY is set and that the X server accepts connections.\n");
    return false;
  }
  if (!canDrawOn(gdk_screen_get_default())) return false;
  displayOpen = true;
  XSetIOErrorHandler(onDisplayLost);
  // Making the font map starts reading the font configuration on a thread of Pango's. Made
  // here, that reading (tens of milliseconds) goes on while the window, its controls and
  // its skin are built; left to the label's first measuring, the first paint waits for it.
  pango_cairo_font_map_get_default();
  const std::string folder = runDirectory();
  if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
    // Nothing depends on the current folder; paths are always built from the run directory.
  }
  return true;
}

bool hostHasDisplay() { return displayOpen; }

void onCloseSignals(void (*handler)()) {
  closeSignalHandler = handler;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) g_unix_signal_add(signal, onCloseSignal, nullptr);
}

void endProcess(int code) {
  // The toolkit's own teardown is skipped on purpose: the window is going away with the
  // process, and running destructors under a half-destroyed window gains nothing.
  ::_exit(code);
}

}  // namespace tibbo::platform
