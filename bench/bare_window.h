#pragma once
// The bare GTK 3 window the benchmarks set beside the pet: of the pet's size and kind
// (frameless, X11, centred, without OpenGL, as the pet starts GDK), titled with the pet's
// caption so that the measuring scripts find it the same way. Closing it ends gtk_main.
#include <gtk/gtk.h>

#include "app/pet_window_template.h"

// Starts GTK and makes the window, not yet shown; nullptr when there is no display.
inline GtkWidget* makeBareWindow(int* argc, char*** argv) {
  gdk_set_allowed_backends("x11");
  g_setenv("GDK_GL", "disable", FALSE);
  if (!gtk_init_check(argc, argv)) return nullptr;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_title(GTK_WINDOW(window), tibbo::petWindowTemplate().caption.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), tibbo::petWindowWidth, tibbo::petWindowHeight);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  return window;
}
