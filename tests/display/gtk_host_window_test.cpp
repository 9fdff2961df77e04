// The window's context menu, About box, place and monitors over GTK on a real X display,
// with a menu of its own: what the menu shows, when a choice is told, and what the window
// reports of the screen.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/pet_window_template.h"
#include "platform/host_window.h"

namespace tibbo {
namespace {

using platform::MenuItem;
// The ids menuChosen reports: partId and partId + 1 are Chest and Ear in the Play submenu, and
// soundId and soundId + 1 are Sound and Keep on top.
constexpr int soundId = 2, quitId = 9, partId = 31;

// Runs the event loop until `done` or two seconds.
bool pumpUntil(const std::function<bool()>& done) {
  // The deadline is fixed once, so a condition that never comes true costs two seconds and no
  // more.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!done() && std::chrono::steady_clock::now() < end)
    g_main_context_iteration(nullptr, FALSE);
  return done();
}

// Every top-level window that is a GtkDialog, such as the About box. Only the list is freed; the
// widgets in it are not unreffed.
std::vector<GtkWidget*> dialogs() {
  std::vector<GtkWidget*> found;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* each = toplevels; each != nullptr; each = each->next)
    if (GTK_IS_DIALOG(each->data)) found.push_back(GTK_WIDGET(each->data));
  g_list_free(toplevels);
  return found;
}

// An item without a label gives an empty string rather than null, so the label comparisons below
// never meet a null pointer.
std::string labelOf(GtkWidget* item) {
  const char* label = gtk_menu_item_get_label(GTK_MENU_ITEM(item));
  return label != nullptr ? label : "";
}

// The children in container order, which for a menu is the order its items are shown.
std::vector<GtkWidget*> itemsOf(GtkWidget* menu) {
  std::vector<GtkWidget*> items;
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* each = children; each != nullptr; each = each->next)
    items.push_back(GTK_WIDGET(each->data));
  g_list_free(children);
  return items;
}

class GtkHostWindowTest : public ::testing::Test {
 protected:
  // The events tie the window to the test. menuWanted counts each request and hands back menu_ as
  // it stands at that moment, so a test can change menu_ between presses. menuChosen records the
  // id and whether the menu was still visible when the choice was told.
  void SetUp() override {
    platform::WindowEvents events;
    events.menuWanted = [this] {
      ++menusWanted_;
      return menu_;
    };
    events.menuChosen = [this](int id) {
      chosen_.push_back(id);
      menuShownAtChoice_ = openMenu() != nullptr && gtk_widget_get_visible(openMenu());
    };
    ASSERT_TRUE(platform::HostWindow::load(petWindowTemplate(), events, window_));
    GList* toplevels = gtk_window_list_toplevels();
    // The visible top-level is taken as the host's window; if several are visible, the last in the
    // list wins.
    for (GList* each = toplevels; each != nullptr; each = each->next)
      if (gtk_widget_get_visible(GTK_WIDGET(each->data))) shown_ = GTK_WIDGET(each->data);
    g_list_free(toplevels);
    ASSERT_NE(shown_, nullptr);
    // Key presses and a menu's grab need the window mapped and active first, so SetUp waits for
    // both.
    ASSERT_TRUE(pumpUntil([this] {
      return gtk_widget_get_mapped(shown_) && gtk_window_is_active(GTK_WINDOW(shown_));
    }));
  }
  void TearDown() override {
    // Destroying the window and draining the events removes it before the next SetUp looks for a
    // visible top-level.
    window_->requestDestruction(true);
    while (gtk_events_pending()) gtk_main_iteration();
  }

  // The key as the X server would deliver it to the window; or straight to the window, past
  // the grab of a menu that is open (which takes the keys as the X server delivers them).
  enum class PastTheGrab { no, yes };
  // A synthetic key press on shown_'s GdkWindow. The window is reffed because gdk_event_free drops
  // that reference. The device is the default seat's keyboard, as a real press would carry.
  void press(guint keyval, GdkModifierType state = {}, PastTheGrab past = PastTheGrab::no) {
    GdkEvent* key = gdk_event_new(GDK_KEY_PRESS);
    key->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(shown_)));
    key->key.keyval = keyval;
    key->key.state = state;
    key->key.time = GDK_CURRENT_TIME;
    gdk_event_set_device(
        key, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    if (past == PastTheGrab::yes) {
      gtk_widget_event(shown_, key);
    } else {
      gtk_main_do_event(key);
    }
    gdk_event_free(key);
  }

  // The context menu attached to the window; nothing if none is.
  GtkWidget* openMenu() const {
    // The list belongs to GTK and is not freed here; its last entry is taken as the menu attached
    // most recently.
    GList* menus = gtk_menu_get_for_attach_widget(shown_);
    return menus != nullptr ? GTK_WIDGET(g_list_last(menus)->data) : nullptr;
  }

  // Fields run kind, id, label, then checked and enabled, as the first test reads them. Sound is
  // checked, Keep on top is not, and Ear is the one item that cannot be chosen.
  std::vector<MenuItem> menu_ = {{MenuItem::Kind::submenu,
                                  0,
                                  "Play",
                                  false,
                                  true,
                                  {{MenuItem::Kind::command, partId, "Chest", false},
                                   {MenuItem::Kind::command, partId + 1, "Ear", false, false}}},
                                 {MenuItem::Kind::check, soundId, "Sound", true},
                                 {MenuItem::Kind::check, soundId + 1, "Keep on top", false},
                                 {MenuItem::Kind::separator, 0, "", false},
                                 {MenuItem::Kind::command, quitId, "Quit", false}};
  int menusWanted_ = 0;
  std::vector<int> chosen_;
  // This starts true, so only a menuChosen call made while the menu is hidden can turn it false.
  bool menuShownAtChoice_ = true;
  std::unique_ptr<platform::HostWindow> window_;
  GtkWidget* shown_ = nullptr;
};

TEST_F(GtkHostWindowTest, TheMenuKeyAndShiftF10OpenTheMenuAsTheItemsSayWithoutAChoice) {
  // Each pair is a keyval and its modifiers: the Menu key alone, and F10 with Shift.
  const std::pair<guint, int> menuKeys[] = {{GDK_KEY_Menu, 0}, {GDK_KEY_F10, GDK_SHIFT_MASK}};
  for (const auto& [key, state] : menuKeys) {
    press(key, static_cast<GdkModifierType>(state));
    GtkWidget* menu = openMenu();
    ASSERT_NE(menu, nullptr) << key;
    // The selection and item checks need the menu mapped, not just attached.
    ASSERT_TRUE(pumpUntil([menu] { return gtk_widget_get_mapped(menu); })) << key;
    const std::vector<GtkWidget*> items = itemsOf(menu);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu)), items[0])
        << "the keyboard's menu starts on its first item";
    EXPECT_EQ(labelOf(items[0]), "Play");
    GtkWidget* play = gtk_menu_item_get_submenu(GTK_MENU_ITEM(items[0]));
    ASSERT_NE(play, nullptr);
    const std::vector<GtkWidget*> parts = itemsOf(play);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(labelOf(parts[0]), "Chest");
    EXPECT_TRUE(gtk_widget_get_sensitive(parts[0]));
    EXPECT_FALSE(gtk_widget_get_sensitive(parts[1]));
    ASSERT_TRUE(GTK_IS_CHECK_MENU_ITEM(items[1]));
    EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(items[1])));
    ASSERT_TRUE(GTK_IS_CHECK_MENU_ITEM(items[2]));
    EXPECT_FALSE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(items[2])));
    EXPECT_TRUE(GTK_IS_SEPARATOR_MENU_ITEM(items[3]));
    EXPECT_EQ(labelOf(items[4]), "Quit");
    // Pumping for the full two seconds shows that merely opening the menu never reports a choice.
    pumpUntil([] { return false; });  // nothing chosen, however long it stays open
    EXPECT_TRUE(chosen_.empty());
    // Cancelling closes the menu and its grab, so the next press reaches the window.
    gtk_menu_shell_cancel(GTK_MENU_SHELL(menu));
  }
  // One request per opening: two keys, two requests.
  EXPECT_EQ(menusWanted_, 2);
  press(GDK_KEY_F10);  // F10 alone is no menu key
  press(GDK_KEY_Menu, GDK_CONTROL_MASK);
  // Neither F10 alone nor Ctrl+Menu asked for a menu, so the count stays at two.
  EXPECT_EQ(menusWanted_, 2);
}

TEST_F(GtkHostWindowTest, AChoiceIsToldOnceFromTheLoopAfterTheMenuHasClosed) {
  // Each case has a description for failure messages, a way to find its item in the open menu, and
  // the id that item should report.
  struct Case {
    const char* what;
    std::function<GtkWidget*(GtkWidget* menu)> item;
    int id;
  } cases[] = {
      {"a command in a submenu",
       [](GtkWidget* menu) {
         // The first item of the first item's submenu is Play's Chest, hence partId.
         return itemsOf(gtk_menu_item_get_submenu(GTK_MENU_ITEM(itemsOf(menu)[0])))[0];
       },
       partId},
      {"a check item, checked", [](GtkWidget* menu) { return itemsOf(menu)[1]; }, soundId},
      {"a check item, not checked", [](GtkWidget* menu) { return itemsOf(menu)[2]; }, soundId + 1},
      {"a command", [](GtkWidget* menu) { return itemsOf(menu)[4]; }, quitId},
  };
  for (const Case& each : cases) {
    // Cleared each round so every case sees only its own report.
    chosen_.clear();
    press(GDK_KEY_Menu);
    GtkWidget* menu = openMenu();
    ASSERT_NE(menu, nullptr) << each.what;
    ASSERT_TRUE(pumpUntil([menu] { return gtk_widget_get_mapped(menu); })) << each.what;
    // TRUE closes the menu as the item is activated. The check that follows shows the activation
    // signal itself tells nothing yet.
    gtk_menu_shell_activate_item(GTK_MENU_SHELL(menu), each.item(menu), TRUE);
    EXPECT_TRUE(chosen_.empty()) << each.what << ": told inside the toolkit's signal";
    // The report comes later, from the event loop.
    ASSERT_TRUE(pumpUntil([this] { return !chosen_.empty(); })) << each.what;
    // Exactly one id means the choice was told once, not once per signal.
    EXPECT_EQ(chosen_, std::vector<int>{each.id}) << each.what;
    EXPECT_FALSE(menuShownAtChoice_) << each.what;
  }
}

TEST_F(GtkHostWindowTest, ANewMenuReplacesTheOneOpen) {
  press(GDK_KEY_Menu);
  GtkWidget* first = openMenu();
  ASSERT_NE(first, nullptr);
  // The weak pointer sets `first` to null once the first menu is finalized.
  g_object_add_weak_pointer(G_OBJECT(first), reinterpret_cast<gpointer*>(&first));
  // Replaced before the second press, because menuWanted hands back menu_ as it is when asked.
  menu_ = {{MenuItem::Kind::command, quitId, "Quit", false}};
  // The first menu holds the keyboard grab and would take an ordinary press, so this one goes
  // straight to the window.
  press(GDK_KEY_Menu, {}, PastTheGrab::yes);
  pumpUntil([&first] { return first == nullptr; });
  EXPECT_EQ(first, nullptr) << "the first menu is still there";
  GList* menus = gtk_menu_get_for_attach_widget(shown_);
  // Only one menu is still attached, and it has the single Quit item.
  EXPECT_EQ(g_list_length(menus), 1u);
  EXPECT_EQ(itemsOf(openMenu()).size(), 1u);
}

TEST_F(GtkHostWindowTest, AMoveIsReportedAtOnceAndTheMonitorsAreTheScreens) {
  // left and top are checked before the X server has moved anything, so a move is reported as soon
  // as it is asked for.
  window_->moveTo(40, 50);
  EXPECT_EQ(window_->left(), 40);
  EXPECT_EQ(window_->top(), 50);
  // The pump's result is ignored: whether or not the server confirms in time, the position read
  // back must still be 40, 50.
  pumpUntil([this] {
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(shown_), &x, &y);
    return x == 40 && y == 50;
  });
  EXPECT_EQ(window_->left(), 40);
  EXPECT_EQ(window_->top(), 50);

  // A single monitor covering the whole root window.
  const std::vector<settings::Monitor> monitors = window_->monitors();
  ASSERT_EQ(monitors.size(), 1u);
  GdkWindow* root = gdk_get_default_root_window();
  EXPECT_EQ(monitors[0].screen,
            (settings::ScreenRect{0, 0, gdk_window_get_width(root), gdk_window_get_height(root)}));
  EXPECT_EQ(monitors[0].workArea, monitors[0].screen);  // no panels on the test's display
  EXPECT_TRUE(monitors[0].primary);
}

// The state the window manager has put on the window (GDK tells no ABOVE state on X11).
bool keptAbove(GdkWindow* window) {
  GdkAtom type{};
  gint format = 0, length = 0;
  guchar* atoms = nullptr;
  // With no _NET_WM_STATE property on the window, it reads as not kept above.
  if (!gdk_property_get(window, gdk_atom_intern_static_string("_NET_WM_STATE"), GDK_NONE, 0, 64,
                        FALSE, &type, &format, &length, &atoms))
    return false;
  const GdkAtom above = gdk_atom_intern_static_string("_NET_WM_STATE_ABOVE");
  bool found = false;
  // length comes back in bytes, so dividing by sizeof(GdkAtom) counts the atoms GDK handed back.
  for (std::size_t i = 0; i < length / sizeof(GdkAtom); ++i)
    found = found || reinterpret_cast<GdkAtom*>(atoms)[i] == above;
  g_free(atoms);
  return found;
}

TEST_F(GtkHostWindowTest, KeepingOnTopIsAskedOfTheWindowManagerAndCleared) {
  GdkWindow* window = gtk_widget_get_window(shown_);
  EXPECT_FALSE(keptAbove(window));
  // Turned on and then off; each step waits until the window manager has set or cleared the state.
  for (const bool on : {true, false}) {
    window_->setKeepOnTop(on);
    EXPECT_TRUE(pumpUntil([window, on] { return keptAbove(window) == on; })) << on;
  }
}

TEST_F(GtkHostWindowTest, TheAboutBoxTellsTheNoteAndASecondRequestBringsItForward) {
  const platform::AboutNote note{
      "About Tibbo",       "Tibbo", "Version 9.8.7", "A cat on the desktop", "Free to share",
      "Tibbo 9.8.7 by us", "Close"};
  window_->showAbout(note);
  const std::vector<GtkWidget*> boxes = dialogs();
  ASSERT_EQ(boxes.size(), 1u);
  GtkWidget* box = boxes[0];
  // The box stays over the pet's window without being modal, so the pet still takes input while it
  // is open.
  EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(box)), GTK_WINDOW(shown_));
  EXPECT_FALSE(gtk_window_get_modal(GTK_WINDOW(box)));
  EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(box)), "About Tibbo");
  std::vector<std::string> texts;
  // Walks the box's whole widget tree depth first and gathers every label's text; itemsOf serves
  // for any container, not only menus.
  std::function<void(GtkWidget*)> collect = [&](GtkWidget* widget) {
    if (GTK_IS_LABEL(widget)) texts.emplace_back(gtk_label_get_text(GTK_LABEL(widget)));
    if (GTK_IS_CONTAINER(widget))
      for (GtkWidget* child : itemsOf(widget)) collect(child);
  };
  collect(box);
  for (const std::string& wanted : {note.name, note.version, note.summary, note.licence,
                                    note.identification, note.closeCaption})
    EXPECT_NE(std::find(texts.begin(), texts.end(), wanted), texts.end()) << wanted;

  window_->showAbout(note);
  // A second request keeps the same single box instead of opening another.
  EXPECT_EQ(dialogs(), boxes);

  GtkWidget* close = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_CLOSE);
  ASSERT_NE(close, nullptr);
  // The weak pointer sets `box` to null once it is destroyed; the check after the click shows the
  // Close response destroys it at once.
  g_object_add_weak_pointer(G_OBJECT(box), reinterpret_cast<gpointer*>(&box));
  gtk_button_clicked(GTK_BUTTON(close));
  EXPECT_EQ(box, nullptr);
  // Once the box is closed, a new request opens a fresh one.
  window_->showAbout(note);  // opens anew
  EXPECT_EQ(dialogs().size(), 1u);
}

}  // namespace
}  // namespace tibbo
