#include "platform/linux/label_box.h"

#include <gtk/gtk-a11y.h>

namespace tibbo::platform {
namespace {

// The box's accessible object: a scrolled window's, which lists the scroll bars after the
// children; this one lists the children alone, as any other container's does.
struct LabelBoxAccessible {
  GtkScrolledWindowAccessible parent;
};
struct LabelBoxAccessibleClass {
  GtkScrolledWindowAccessibleClass parent;
};

struct LabelBox {
  GtkScrolledWindow parent;
};
struct LabelBoxClass {
  GtkScrolledWindowClass parent;
};

// NOLINTBEGIN: GObject's type machinery, as its macros write it.
G_DEFINE_TYPE(LabelBoxAccessible, label_box_accessible, GTK_TYPE_SCROLLED_WINDOW_ACCESSIBLE)
G_DEFINE_TYPE(LabelBox, label_box, GTK_TYPE_SCROLLED_WINDOW)
// NOLINTEND

gint childCount(AtkObject* accessible) {
  GtkWidget* box = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
  if (box == nullptr) return 0;
  GList* children = gtk_container_get_children(GTK_CONTAINER(box));
  const auto count = static_cast<gint>(g_list_length(children));
  g_list_free(children);
  return count;
}

AtkObject* referenceChild(AtkObject* accessible, gint index) {
  GtkWidget* box = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
  if (box == nullptr || index < 0) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(box));
  auto* child = static_cast<GtkWidget*>(g_list_nth_data(children, static_cast<guint>(index)));
  g_list_free(children);
  if (child == nullptr) return nullptr;
  return ATK_OBJECT(g_object_ref(gtk_widget_get_accessible(child)));
}

void initialiseAccessible(AtkObject* accessible, gpointer box) {
  ATK_OBJECT_CLASS(label_box_accessible_parent_class)->initialize(accessible, box);
  // Nothing in it scrolls: a pane that holds the label.
  accessible->role = ATK_ROLE_PANEL;
}

void label_box_accessible_class_init(LabelBoxAccessibleClass* type) {
  AtkObjectClass* accessible = ATK_OBJECT_CLASS(type);
  accessible->get_n_children = childCount;
  accessible->ref_child = referenceChild;
  accessible->initialize = initialiseAccessible;
}

void label_box_accessible_init(LabelBoxAccessible*) {}

void label_box_class_init(LabelBoxClass* type) {
  GtkWidgetClass* widget = GTK_WIDGET_CLASS(type);
  // Named as the scrolled window is, so that every skin's rules reach it and its label.
  gtk_widget_class_set_css_name(widget, "scrolledwindow");
  gtk_widget_class_set_accessible_type(widget, label_box_accessible_get_type());
}

void label_box_init(LabelBox*) {}

}  // namespace

GtkWidget* newLabelBox() {
  GtkWidget* box = GTK_WIDGET(g_object_new(label_box_get_type(), nullptr));
  gtk_widget_set_can_focus(box, FALSE);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(box), GTK_POLICY_EXTERNAL,
                                 GTK_POLICY_EXTERNAL);
  return box;
}

}  // namespace tibbo::platform
