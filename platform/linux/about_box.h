#pragma once
// The About box over GTK.
#include <gtk/gtk.h>

#include "platform/host_window.h"

namespace tibbo::platform {

// A new dialog (shown, not modal) that tells `note`, kept above `owner` and going with it;
// its close button, Esc and the window manager's close all destroy it.
GtkWidget* newAboutBox(GtkWindow* owner, const AboutNote& note);

}  // namespace tibbo::platform
