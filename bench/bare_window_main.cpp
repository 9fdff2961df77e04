// A bare GTK 3 window of the pet's size and kind, doing nothing: the reference for the
// pet's idle CPU and memory. With --texts it also shows the pet's label and button with
// their texts, as plain GTK widgets: the floor of what showing those texts costs.
#include <cstring>

#include "app/pet_window_template.h"
#include "bench/bare_window.h"

namespace {

void addTexts(GtkWidget* window) {
  GtkWidget* layout = gtk_layout_new(nullptr, nullptr);
  const tibbo::ControlPlace label = tibbo::identificationLabelPlace;
  GtkWidget* text = gtk_label_new(tibbo::identificationText);
  gtk_widget_set_size_request(text, label.width, label.height);
  gtk_layout_put(GTK_LAYOUT(layout), text, label.left, label.top);
  const tibbo::ControlPlace place = tibbo::closeButtonPlace;
  GtkWidget* button = gtk_button_new_with_label(tibbo::closeButtonText);
  gtk_widget_set_size_request(button, place.width, place.height);
  gtk_layout_put(GTK_LAYOUT(layout), button, place.left, place.top);
  gtk_container_add(GTK_CONTAINER(window), layout);
}

}  // namespace

int main(int argc, char** argv) {
  const bool texts = argc > 1 && std::strcmp(argv[1], "--texts") == 0;
  GtkWidget* window = makeBareWindow(&argc, &argv);
  if (window == nullptr) return 1;
  if (texts) addTexts(window);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
