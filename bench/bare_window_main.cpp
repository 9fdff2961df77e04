// A bare GTK 3 window of the pet's size and kind, doing nothing: the reference for the
// pet's idle CPU and memory.
#include "bench/bare_window.h"

int main(int argc, char** argv) {
  GtkWidget* window = makeBareWindow(&argc, &argv);
  if (window == nullptr) return 1;
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
