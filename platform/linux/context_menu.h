#pragma once
// The window's context menu as a GTK popup menu, built from the menu's items.
#include <gtk/gtk.h>

#include <functional>
#include <vector>

#include "platform/window_template.h"

namespace tibbo::platform {

// A new popup menu (floating, to be attached) of `items`: command items, check items that
// show their state, submenus and separators, those not enabled greyed out. A command or a
// check item the user activates is told to `activated` by its id, from inside the toolkit's
// signal; setting the check items' states while building tells nothing.
GtkWidget* newContextMenu(const std::vector<MenuItem>& items,
                          std::function<void(int id)> activated);

}  // namespace tibbo::platform
