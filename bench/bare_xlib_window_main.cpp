// A bare Xlib window of the pet's size, titled like the pet, doing nothing: the floor
// beneath the bare GTK window in idle_profile.py.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

#include "app/pet_window_template.h"

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(
      display, RootWindow(display, screen), 0, 0, tibbo::petWindowWidth, tibbo::petWindowHeight, 0,
      BlackPixel(display, screen), WhitePixel(display, screen));
  const std::string& title = tibbo::petWindowTemplate().caption;
  XStoreName(display, window, "tibbo");
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.c_str()),
                  static_cast<int>(title.size()));
  // No frame, like the pet: Motif hints with "decorations" flagged and none asked for.
  const long noDecorations[5] = {2, 0, 0, 0, 0};
  const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, window, hints, hints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(noDecorations), 5);
  XSelectInput(display, window, ExposureMask);
  XMapWindow(display, window);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
  }
}
