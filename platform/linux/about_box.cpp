/*
 * Builds the About dialog over GTK: the note's name becomes a bold, enlarged heading and each
 * non-empty text under it a wrapped, centred, selectable line. The dialog stays above its owner
 * and is destroyed with it. The close button holds the focus and is the default response, and any
 * response destroys the dialog.
 */
#include "platform/linux/about_box.h"

#include <string>

namespace tibbo::platform {
namespace {

// Lines wrap at about this many characters, so long texts keep the box narrow.
constexpr int textWidthInCharacters = 50;
constexpr double nameScale = 1.6;  // the name stands out as the box's heading
constexpr int spacing = 8;

GtkWidget* newLine(const std::string& text) {
  GtkWidget* line = gtk_label_new(text.c_str());
  gtk_label_set_line_wrap(GTK_LABEL(line), TRUE);
  gtk_label_set_max_width_chars(GTK_LABEL(line), textWidthInCharacters);
  gtk_label_set_justify(GTK_LABEL(line), GTK_JUSTIFY_CENTER);
  // The texts can be copied, for a bug report; selectable labels take the focus, which
  // the close button keeps (see below).
  gtk_label_set_selectable(GTK_LABEL(line), TRUE);
  gtk_widget_set_can_focus(line, FALSE);
  return line;
}

}  // namespace

GtkWidget* newAboutBox(GtkWindow* owner, const AboutNote& note) {
  GtkWidget* box = gtk_dialog_new();
  GtkWindow* window = GTK_WINDOW(box);
  gtk_window_set_title(window, note.title.c_str());
  gtk_window_set_transient_for(window, owner);
  gtk_window_set_destroy_with_parent(window, TRUE);
  gtk_window_set_resizable(window, FALSE);
  gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);

  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(box));
  gtk_box_set_spacing(GTK_BOX(content), spacing);
  // The border is twice the gap between lines: 16 pixels around, 8 between.
  gtk_container_set_border_width(GTK_CONTAINER(box), 2 * spacing);

  GtkWidget* name = newLine(note.name);
  PangoAttrList* large = pango_attr_list_new();
  pango_attr_list_insert(large, pango_attr_scale_new(nameScale));
  pango_attr_list_insert(large, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
  gtk_label_set_attributes(GTK_LABEL(name), large);
  // The label holds its own reference to the attribute list, so this one can be dropped.
  pango_attr_list_unref(large);
  if (AtkObject* accessible = gtk_widget_get_accessible(name))
    atk_object_set_role(accessible, ATK_ROLE_HEADING);
  gtk_container_add(GTK_CONTAINER(content), name);
  // An empty text adds no line, so the box shows no blank gaps; the name is added even when empty.
  for (const std::string* text :
       {&note.version, &note.summary, &note.licence, &note.identification})
    if (!text->empty()) gtk_container_add(GTK_CONTAINER(content), newLine(*text));

  GtkWidget* close =
      gtk_dialog_add_button(GTK_DIALOG(box), note.closeCaption.c_str(), GTK_RESPONSE_CLOSE);
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_CLOSE);
  gtk_widget_grab_focus(close);
  // A screen reader names the box by its title and reads its texts as its description.
  if (AtkObject* accessible = gtk_widget_get_accessible(box)) {
    atk_object_set_name(accessible, note.title.c_str());
    atk_object_set_description(accessible, note.summary.c_str());
  }
  // The unary + turns the captureless lambda into a plain function pointer for G_CALLBACK; every
  // response, whatever its id, destroys the dialog.
  g_signal_connect(box, "response", G_CALLBACK(+[](GtkDialog* dialog, gint, gpointer) {
                     gtk_widget_destroy(GTK_WIDGET(dialog));
                   }),
                   nullptr);
  gtk_widget_show_all(box);
  return box;
}

}  // namespace tibbo::platform
