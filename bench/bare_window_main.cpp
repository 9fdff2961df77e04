// A bare GTK 3 window of the pet's size and kind (frameless, X11), doing nothing: the
// reference for the pet's idle CPU and memory. Its title is the pet's, so that the
// measuring scripts find it the same way.
#include <gtk/gtk.h>

#include "app/pet_window_template.h"

int main(int argc, char** argv) {
  gdk_set_allowed_backends("x11");
  g_setenv("GDK_GL", "disable", FALSE);
  if (!gtk_init_check(&argc, &argv)) return 1;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_title(GTK_WINDOW(window), tibbo::petWindowTemplate().caption.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), tibbo::petWindowWidth, tibbo::petWindowHeight);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
