/*
 * Builds a GTK popup menu from a tree of MenuItem values, with fill and newItem calling each other
 * to go down into submenus. One handler, held on the heap, is shared by every command and check
 * item at any depth. It is freed when the top menu's data is destroyed, and each item carries its
 * own id as object data, read back when it is activated.
 */
#include "platform/linux/context_menu.h"

#include <utility>

namespace tibbo::platform {
namespace {

using Activated = std::function<void(int id)>;

// Reads the id that newItem stored on the item itself, so one callback serves every item in every
// submenu.
void onItemActivated(GtkMenuItem* item, gpointer activated) {
  (*static_cast<Activated*>(activated))(
      GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "tibbo-id")));
}

// Declared ahead because fill and newItem call each other for submenus.
GtkWidget* newItem(const MenuItem& item, Activated* activated);

void fill(GtkWidget* menu, const std::vector<MenuItem>& items, Activated* activated) {
  for (const MenuItem& item : items)
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), newItem(item, activated));
}

GtkWidget* newItem(const MenuItem& item, Activated* activated) {
  GtkWidget* made = nullptr;
  switch (item.kind) {
    case MenuItem::Kind::separator:
      made = gtk_separator_menu_item_new();
      break;
    case MenuItem::Kind::submenu: {
      made = gtk_menu_item_new_with_label(item.text.c_str());
      GtkWidget* submenu = gtk_menu_new();
      fill(submenu, item.items, activated);
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(made), submenu);
      break;
    }
    case MenuItem::Kind::check:
      made = gtk_check_menu_item_new_with_label(item.text.c_str());
      // Setting the state activates the item: done before anyone listens.
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(made), item.checked ? TRUE : FALSE);
      break;
    case MenuItem::Kind::command:
      made = gtk_menu_item_new_with_label(item.text.c_str());
      break;
  }
  // Separators and submenu headers get no id and no signal, so activating them reports nothing.
  if (item.kind == MenuItem::Kind::command || item.kind == MenuItem::Kind::check) {
    g_object_set_data(G_OBJECT(made), "tibbo-id", GINT_TO_POINTER(item.id));
    g_signal_connect(made, "activate", G_CALLBACK(onItemActivated), activated);
  }
  gtk_widget_set_sensitive(made, item.enabled ? TRUE : FALSE);
  gtk_widget_show(made);
  return made;
}

}  // namespace

GtkWidget* newContextMenu(const std::vector<MenuItem>& items, Activated activated) {
  GtkWidget* menu = gtk_menu_new();
  // The submenus go with the menu, and the handler with them.
  auto* kept = new Activated(std::move(activated));
  g_object_set_data_full(G_OBJECT(menu), "tibbo-activated", kept,
                         [](gpointer handler) { delete static_cast<Activated*>(handler); });
  fill(menu, items, kept);
  return menu;
}

}  // namespace tibbo::platform
