#pragma once
// The box that clips the window's label to its place.
#include <gtk/gtk.h>

namespace tibbo::platform {

// A scrolled window, without scroll bars, that holds the label: skins style the label as
// "scrolledwindow label". Its accessible object lists only what it holds, where a plain
// scrolled window's lists two scroll bars, which a screen reader would read out although
// they never show. Never takes the keyboard focus.
GtkWidget* newLabelBox();

}  // namespace tibbo::platform
