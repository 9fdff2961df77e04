// The program's window over GTK: a frameless GtkWindow whose controls sit at fixed places
// on a GtkLayout (a GtkFixed would stretch the window to its widest child).
#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/dpi_scale.h"
#include "platform/host_window_core.h"
#include "platform/linux/about_box.h"
#include "platform/linux/context_menu.h"
#include "platform/linux/label_box.h"
#include "platform/linux/message_timer.h"
#include "platform/linux/stage.h"
#include "platform/texts.h"

namespace tibbo::platform {
namespace {

// What a screen reader says of a control: the template's words where it has them, and a
// role where the toolkit's own would be wrong.
void describeForAssistiveTechnology(GtkWidget* widget, const ControlTemplate& control,
                                    std::optional<AtkRole> role = std::nullopt) {
  AtkObject* accessible = gtk_widget_get_accessible(widget);
  if (accessible == nullptr) return;
  if (!control.accessibleName.empty())
    atk_object_set_name(accessible, control.accessibleName.c_str());
  if (!control.accessibleDescription.empty())
    atk_object_set_description(accessible, control.accessibleDescription.c_str());
  if (role) atk_object_set_role(accessible, *role);
}

GdkMonitor* primaryMonitor(GdkDisplay* display) {
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  return monitor != nullptr ? monitor : gdk_display_get_monitor(display, 0);
}

// The primary monitor's screen less the panels and docks that reserve room on it, in GDK's
// pixels (screen pixels divided by the scale).
GdkRectangle primaryWorkArea() {
  GdkRectangle area{0, 0, 0, 0};
  if (GdkMonitor* monitor = primaryMonitor(gdk_display_get_default()))
    gdk_monitor_get_workarea(monitor, &area);
  return area;
}

// The desktop's whole scale (GDK_SCALE, or the desktop's own setting), lowered to the
// largest at which the whole window fits the primary monitor's work area: at twice the size
// on a 1366 by 768 screen the band and its button would lie below the screen's edge. Every
// window of the program then takes that scale, pictures and pointers included.
void fitWindowScale(int width, int height) {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = primaryMonitor(display);
  if (monitor == nullptr || !GDK_IS_X11_DISPLAY(display)) return;
  const int scale = gdk_monitor_get_scale_factor(monitor);
  const GdkRectangle area = primaryWorkArea();
  const int fitting =
      wholeScaleThatFits(scale, area.width * scale, area.height * scale, width, height);
  if (fitting < scale) gdk_x11_display_set_window_scale(display, fitting);
}

// How long a window just shown waits for the desktop to give it the focus before it counts
// the showing as its first activation. Window managers that focus new windows do it as they
// map them (openbox: 0 to 14 ms after the map in six starts on a busy two-core machine);
// 400 ms leaves them room many times over, so that under them nothing changes, and a pet
// that stays still that long after it shows is still seen as starting.
constexpr guint focusGraceMs = 400;

// While the window manager moves the window, its grab keeps the button's release from us:
// the pointer's buttons are asked for this often instead, and once the button is up, the
// window's place is taken when no configure has come for one such period.
constexpr guint systemMovePollMs = 50;

// The screen's monitors in GDK's pixels, the pixels of the window's place (gdk_window_get_origin)
// and of gtk_window_move: the screen's pixels divided by the windows' scale.
std::vector<settings::Monitor> displayMonitors() {
  std::vector<settings::Monitor> found;
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return found;
  const GdkMonitor* primary = primaryMonitor(display);
  for (int index = 0; index < gdk_display_get_n_monitors(display); ++index) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, index);
    GdkRectangle screen{0, 0, 0, 0};
    GdkRectangle workArea{0, 0, 0, 0};
    gdk_monitor_get_geometry(monitor, &screen);
    gdk_monitor_get_workarea(monitor, &workArea);
    found.push_back({{screen.x, screen.y, screen.width, screen.height},
                     {workArea.x, workArea.y, workArea.width, workArea.height},
                     monitor == primary});
  }
  return found;
}

bool leftButtonHeld() {
  GdkDisplay* display = gdk_display_get_default();
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  GdkModifierType buttons{};
  gdk_window_get_device_position(gdk_get_default_root_window(), pointer, nullptr, nullptr,
                                 &buttons);
  return (buttons & GDK_BUTTON1_MASK) != 0;
}

class GtkHostWindow final : public HostWindowCore {
 public:
  GtkHostWindow(const WindowTemplate& layout, WindowEvents events);
  ~GtkHostWindow() override;

  int left() const override;
  int top() const override;

 private:
  bool made() const override { return window_ != nullptr; }
  void show() override;
  bool shown() const override { return gtk_widget_get_visible(window_); }
  bool active() const override { return gtk_window_is_active(GTK_WINDOW(window_)); }
  void applySize() override;
  void destroyNative() override;
  void queueDestruction() override;
  void queueFirstActivation() override;
  void addButton(const ControlTemplate& control) override;
  void addLabel(const ControlTemplate& control) override;
  std::unique_ptr<MessageTimer> makeTimer(int periodMs, std::function<void()> onTick,
                                          bool parked) override;
  std::unique_ptr<Stage> makeStage(const ControlTemplate& control,
                                   Stage::PressHandler onLeftButtonPressed) override;
  std::optional<ScreenPoint> pressBeingHandled() const override;
  bool pastDragThreshold(ScreenPoint from, ScreenPoint to) const override;
  bool carryTo(ScreenPoint from, ScreenPoint to) override;
  void setKeepOnTop(bool on) override;
  void moveTo(int left, int top) override;
  std::vector<settings::Monitor> monitors() const override { return displayMonitors(); }
  void showAbout(const AboutNote& note) override;
  void showMenu(const std::vector<MenuItem>& items, std::optional<ScreenPoint> at) override;

  GdkPoint place() const;
  void closeMenu();
  void menuItemActivated(int id);
  void watchSystemMove();
  void stopWatches();

  static void onRealized(GtkWidget* widget, gpointer self);
  static gboolean onStateChanged(GtkWidget* widget, GdkEventWindowState* event, gpointer self);
  static gboolean onKeyPressed(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean onConfigured(GtkWidget*, GdkEventConfigure*, gpointer self);
  static void onActiveChanged(GObject*, GParamSpec*, gpointer self);
  static void onDestroyed(GtkWidget*, gpointer self);
  static gboolean onQueuedDestruction(gpointer self);
  static gboolean onFirstActivation(gpointer self);
  static void onButtonClicked(GtkButton* button, gpointer self);
  static gboolean onPlatePressed(GtkWidget* layout, GdkEventButton* event, gpointer self);
  static gboolean onPointerMoved(GtkWidget*, GdkEventMotion* event, gpointer self);
  static gboolean onButtonReleased(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean onWindowPressed(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean onMapped(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean onFocusGraceOver(gpointer self);
  static gboolean onMenuChoice(gpointer self);
  static gboolean onSystemMoveTick(gpointer self);

  GtkWidget* window_;
  GtkWidget* layout_;
  guint queuedDestruction_ = 0;
  guint firstActivation_ = 0;
  mutable std::optional<GdkPoint> place_;   // on the screen, while known
  const GdkEventMotion* motion_ = nullptr;  // the motion being handled
  GtkWidget* menu_ = nullptr;               // the context menu, while it exists
  GtkWidget* about_ = nullptr;              // the About box, while it is open
  guint menuChoice_ = 0;                    // the idle call that tells the item picked
  int chosenItem_ = 0;
  guint focusGrace_ = 0;
  bool focusGraceStarted_ = false;
  // The window manager's move: polled while it goes on; the button is up once released.
  guint systemMoveWatch_ = 0;
  bool systemMoveReleased_ = false;
  bool configuredDuringPoll_ = false;
};

GtkHostWindow::GtkHostWindow(const WindowTemplate& layout, WindowEvents events)
    : HostWindowCore(layout.width, layout.height, std::move(events)),
      window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
      layout_(gtk_layout_new(nullptr, nullptr)) {
  GtkWindow* window = GTK_WINDOW(window_);
  gtk_window_set_decorated(window, FALSE);
  gtk_window_set_title(window, layout.caption.c_str());
  // A fixed size: GTK gives a window that is not resizable its content's size request, and
  // tells the window manager that size as both the smallest and the largest, so it offers
  // neither resizing nor maximising.
  gtk_window_set_resizable(window, FALSE);
  gtk_widget_set_size_request(layout_, layout.width, layout.height);
  if (layout.iconRgb != nullptr && layout.iconSide > 0) {
    GdkPixbuf* icon =
        gdk_pixbuf_new_from_data(layout.iconRgb, GDK_COLORSPACE_RGB, FALSE, 8, layout.iconSide,
                                 layout.iconSide, layout.iconSide * 3, nullptr, nullptr);
    gtk_window_set_icon(window, icon);  // used for both the large and the small icon
    g_object_unref(icon);
  }
  // Centred in the work area by the template's size, whatever size the window takes later.
  fitWindowScale(layout.width, layout.height);
  const GdkRectangle area = primaryWorkArea();
  gtk_window_move(window, area.x + (area.width - layout.width) / 2,
                  area.y + (area.height - layout.height) / 2);
  gtk_container_add(GTK_CONTAINER(window_), layout_);
  // The plate's own presses, and the motion and release after a press on it (the window
  // that takes a press takes the pointer until the release).
  gtk_widget_add_events(layout_,
                        GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_BUTTON_MOTION_MASK);
  g_signal_connect(layout_, "button-press-event", G_CALLBACK(onPlatePressed), this);

  // The last control first, so that the first ends up on top.
  for (auto control = layout.controls.rbegin(); control != layout.controls.rend(); ++control)
    addControl(*control);
  gtk_widget_show_all(layout_);

  g_signal_connect(window_, "realize", G_CALLBACK(onRealized), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(onStateChanged), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(onKeyPressed), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(onConfigured), this);
  g_signal_connect(window_, "notify::is-active", G_CALLBACK(onActiveChanged), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(onDestroyed), this);
  // Motion and releases from every control come up to the window.
  g_signal_connect(window_, "motion-notify-event", G_CALLBACK(onPointerMoved), this);
  g_signal_connect(window_, "button-release-event", G_CALLBACK(onButtonReleased), this);
  // Right-button presses from every control come up to the window too (none takes them).
  g_signal_connect(window_, "button-press-event", G_CALLBACK(onWindowPressed), this);
  g_signal_connect(window_, "map-event", G_CALLBACK(onMapped), this);
  // A close request (the window manager's) needs no handler: granting it destroys the window.
}

GtkHostWindow::~GtkHostWindow() {
  if (queuedDestruction_ != 0) g_source_remove(queuedDestruction_);
  if (firstActivation_ != 0) g_source_remove(firstActivation_);
  stopWatches();
  if (about_ != nullptr) {
    g_signal_handlers_disconnect_by_data(about_, this);
    gtk_widget_destroy(about_);
  }
}

void GtkHostWindow::stopWatches() {
  closeMenu();
  for (guint* source : {&menuChoice_, &focusGrace_, &systemMoveWatch_}) {
    if (*source != 0) g_source_remove(*source);
    *source = 0;
  }
}

void GtkHostWindow::addButton(const ControlTemplate& control) {
  GtkWidget* button = gtk_button_new_with_label(control.text.c_str());
  gtk_widget_set_size_request(button, control.width, control.height);
  gtk_widget_set_name(button, control.name.c_str());
  g_object_set_data_full(G_OBJECT(button), "tibbo-control", g_strdup(control.name.c_str()), g_free);
  g_signal_connect(button, "clicked", G_CALLBACK(onButtonClicked), this);
  describeForAssistiveTechnology(button, control);
  gtk_layout_put(GTK_LAYOUT(layout_), button, control.left, control.top);
}

void GtkHostWindow::addLabel(const ControlTemplate& control) {
  GtkWidget* label = gtk_label_new(onOneLine(control.text).c_str());
  gtk_widget_set_name(label, control.name.c_str());
  gtk_label_set_single_line_mode(GTK_LABEL(label), TRUE);
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  gtk_label_set_yalign(GTK_LABEL(label), 0.5f);
  // Black, whatever the theme's text colour.
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, pango_attr_foreground_new(0, 0, 0));
  gtk_label_set_attributes(GTK_LABEL(label), attributes);
  pango_attr_list_unref(attributes);
  describeForAssistiveTechnology(label, control);
  // A label asks for its whole text's width; a fixed-size box around it clips instead.
  // The box is no control of its own: the keyboard focus never lands on it.
  GtkWidget* clip = newLabelBox();
  gtk_widget_set_size_request(clip, control.width, control.height);
  gtk_container_add(GTK_CONTAINER(clip), label);
  // The pet's texts read from the left in every locale: in a right-to-left one the
  // viewport the box puts around the label would show the label's end.
  gtk_widget_set_direction(label, GTK_TEXT_DIR_LTR);
  gtk_widget_set_direction(gtk_bin_get_child(GTK_BIN(clip)), GTK_TEXT_DIR_LTR);
  gtk_layout_put(GTK_LAYOUT(layout_), clip, control.left, control.top);
}

std::unique_ptr<MessageTimer> GtkHostWindow::makeTimer(int periodMs, std::function<void()> onTick,
                                                       bool parked) {
  return std::make_unique<GlibTimer>(periodMs, std::move(onTick), parked);
}

std::unique_ptr<Stage> GtkHostWindow::makeStage(const ControlTemplate& control,
                                                Stage::PressHandler onLeftButtonPressed) {
  auto stage = std::make_unique<GtkStage>(control.width, control.height,
                                          decodeJpegPicture(control.picture, control.pictureSize),
                                          std::move(onLeftButtonPressed));
  gtk_widget_set_name(stage->widget(), control.name.c_str());
  describeForAssistiveTechnology(stage->widget(), control, ATK_ROLE_ANIMATION);
  gtk_layout_put(GTK_LAYOUT(layout_), stage->widget(), control.left, control.top);
  return stage;
}

void GtkHostWindow::show() { gtk_widget_show(window_); }

// The hover timer asks for the place ten times a second, and asking the X server each
// time would be a round trip per tick. The answer is kept until the window is configured
// again (moved or resized, by us or by the window manager). The window has no frame of
// its own, so its outer rectangle is the window itself.
GdkPoint GtkHostWindow::place() const {
  GdkWindow* window = gtk_widget_get_window(window_);
  if (window == nullptr) {
    GdkPoint requested{0, 0};
    gtk_window_get_position(GTK_WINDOW(window_), &requested.x, &requested.y);
    return requested;
  }
  if (!place_) {
    GdkPoint origin{0, 0};
    gdk_window_get_origin(window, &origin.x, &origin.y);
    place_ = origin;
  }
  return *place_;
}

gboolean GtkHostWindow::onConfigured(GtkWidget*, GdkEventConfigure*, gpointer self) {
  auto* window = static_cast<GtkHostWindow*>(self);
  window->place_.reset();
  window->configuredDuringPoll_ = true;
  return FALSE;
}

// The place asked for is the place known until the window manager says otherwise (by a
// configure, which drops it).
void GtkHostWindow::moveTo(int left, int top) {
  gtk_window_move(GTK_WINDOW(window_), left, top);
  if (gtk_widget_get_window(window_) != nullptr) place_ = GdkPoint{left, top};
}

// The window manager sets or clears _NET_WM_STATE_ABOVE (asked for before the window shows,
// it is set as the window maps).
void GtkHostWindow::setKeepOnTop(bool on) {
  gtk_window_set_keep_above(GTK_WINDOW(window_), on ? TRUE : FALSE);
}

int GtkHostWindow::left() const { return place().x; }
int GtkHostWindow::top() const { return place().y; }

void GtkHostWindow::applySize() {
  // The window's gravity keeps its top-left corner; X has no windows of size 0. The window
  // takes its content's size request, being fixed (see the constructor).
  gtk_widget_set_size_request(layout_, std::max(width(), 1), std::max(height(), 1));
  gtk_window_resize(GTK_WINDOW(window_), std::max(width(), 1), std::max(height(), 1));
}

// Window managers that read the older Motif hints learn there too that the window can be
// moved, minimised and closed, but neither resized nor maximised.
void GtkHostWindow::onRealized(GtkWidget* widget, gpointer) {
  gdk_window_set_functions(
      gtk_widget_get_window(widget),
      static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_MINIMIZE | GDK_FUNC_CLOSE));
}

// Full screen is no size hint's business, and some window managers offer it to any window
// without a frame (openbox does); one that maximises regardless of the hints is not
// unheard of either. The window takes neither: it asks to leave the state at once, and the
// window manager puts it back as and where it was.
gboolean GtkHostWindow::onStateChanged(GtkWidget* widget, GdkEventWindowState* event, gpointer) {
  const auto entered = static_cast<GdkWindowState>(event->changed_mask & event->new_window_state);
  if ((entered & GDK_WINDOW_STATE_FULLSCREEN) != 0) gtk_window_unfullscreen(GTK_WINDOW(widget));
  if ((entered & GDK_WINDOW_STATE_MAXIMIZED) != 0) gtk_window_unmaximize(GTK_WINDOW(widget));
  return FALSE;
}

void GtkHostWindow::queueDestruction() {
  queuedDestruction_ = g_idle_add_full(G_PRIORITY_HIGH, onQueuedDestruction, this, nullptr);
}

gboolean GtkHostWindow::onQueuedDestruction(gpointer self) {
  auto* window = static_cast<GtkHostWindow*>(self);
  window->queuedDestruction_ = 0;
  window->queuedDestructionArrived();
  return G_SOURCE_REMOVE;
}

void GtkHostWindow::destroyNative() { gtk_widget_destroy(window_); }

void GtkHostWindow::onDestroyed(GtkWidget*, gpointer self) {
  auto* window = static_cast<GtkHostWindow*>(self);
  window->stopWatches();
  window->destroyed();
}

gboolean GtkHostWindow::onKeyPressed(GtkWidget*, GdkEventKey* event, gpointer self) {
  KeyStroke key;
  switch (event->keyval) {
    case GDK_KEY_Escape:
      key.key = KeyStroke::Key::escape;
      break;
    case GDK_KEY_Menu:
      key.key = KeyStroke::Key::menu;
      break;
    case GDK_KEY_F10:
      key.key = KeyStroke::Key::f10;
      break;
    default:
      break;
  }
  key.shift = (event->state & GDK_SHIFT_MASK) != 0;
  key.control = (event->state & GDK_CONTROL_MASK) != 0;
  key.alt = (event->state & GDK_MOD1_MASK) != 0;
  return static_cast<GtkHostWindow*>(self)->keyPressed(key) ? TRUE : FALSE;
}

void GtkHostWindow::onActiveChanged(GObject*, GParamSpec*, gpointer self) {
  static_cast<GtkHostWindow*>(self)->activeChanged();
}

void GtkHostWindow::queueFirstActivation() {
  firstActivation_ = g_idle_add(onFirstActivation, this);
}

// Under a window manager that does not focus new windows, or none, the focus never comes
// by itself: the showing then counts as the first activation.
gboolean GtkHostWindow::onMapped(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<GtkHostWindow*>(self);
  if (!window->focusGraceStarted_) {
    window->focusGraceStarted_ = true;
    window->focusGrace_ = g_timeout_add(focusGraceMs, onFocusGraceOver, window);
  }
  return FALSE;
}

gboolean GtkHostWindow::onFocusGraceOver(gpointer self) {
  auto* window = static_cast<GtkHostWindow*>(self);
  window->focusGrace_ = 0;
  if (!window->active()) window->shownWithoutFocus();
  return G_SOURCE_REMOVE;
}

gboolean GtkHostWindow::onFirstActivation(gpointer self) {
  auto* window = static_cast<GtkHostWindow*>(self);
  window->firstActivation_ = 0;
  window->firstActivationArrived();
  return G_SOURCE_REMOVE;
}

void GtkHostWindow::onButtonClicked(GtkButton* button, gpointer self) {
  const auto* name = static_cast<const char*>(g_object_get_data(G_OBJECT(button), "tibbo-control"));
  if (name != nullptr) static_cast<GtkHostWindow*>(self)->buttonClicked(name);
}

// A press on a control that lets it pass comes up to the plate too; only those on the
// plate's own window are the plate's.
gboolean GtkHostWindow::onPlatePressed(GtkWidget* layout, GdkEventButton* event, gpointer self) {
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) return FALSE;
  if (event->window != gtk_layout_get_bin_window(GTK_LAYOUT(layout))) return FALSE;
  static_cast<GtkHostWindow*>(self)->plateLeftButtonPressed();
  return FALSE;
}

// A right press anywhere on the window, the close button included (GTK's buttons take the
// left button only), asks for the context menu.
gboolean GtkHostWindow::onWindowPressed(GtkWidget*, GdkEventButton* event, gpointer self) {
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_SECONDARY) return FALSE;
  static_cast<GtkHostWindow*>(self)->contextMenuRequested(ScreenPoint{
      static_cast<int>(std::floor(event->x_root)), static_cast<int>(std::floor(event->y_root))});
  return TRUE;
}

// The menu does not hold up the event loop: it grabs the pointer and the keyboard and lives
// on in the loop the scheduler pumps while it waits, so the pet goes on behind it. The press
// or key that asked for it is its trigger, which GTK's grab and its release rely on; a
// press outside the menu goes to the menu's grab and only closes it.
void GtkHostWindow::showMenu(const std::vector<MenuItem>& items, std::optional<ScreenPoint> at) {
  closeMenu();
  menu_ = newContextMenu(items, [this](int id) { menuItemActivated(id); });
  g_signal_connect(menu_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                     static_cast<GtkHostWindow*>(self)->menu_ = nullptr;
                   }),
                   this);
  gtk_menu_attach_to_widget(GTK_MENU(menu_), window_, nullptr);
  GdkEvent* trigger = gtk_get_current_event();
  if (at) {
    const GdkRectangle point{at->x - left(), at->y - top(), 1, 1};
    gtk_menu_popup_at_rect(GTK_MENU(menu_), gtk_widget_get_window(window_), &point,
                           GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
  } else {
    // From the keyboard: from the pet's middle, with the first item selected, as the
    // toolkit's own text fields do.
    gtk_menu_popup_at_widget(GTK_MENU(menu_), window_, GDK_GRAVITY_CENTER, GDK_GRAVITY_NORTH_WEST,
                             trigger);
    gtk_menu_shell_select_first(GTK_MENU_SHELL(menu_), FALSE);
  }
  if (trigger != nullptr) gdk_event_free(trigger);
}

void GtkHostWindow::closeMenu() {
  if (menu_ != nullptr) gtk_widget_destroy(menu_);  // its destroy handler forgets it
}

// GTK closes the menu before it activates the item; the choice is told from the event loop
// all the same, so that its handler never runs inside the toolkit's signal.
void GtkHostWindow::menuItemActivated(int id) {
  chosenItem_ = id;
  if (menuChoice_ == 0) menuChoice_ = g_idle_add(onMenuChoice, this);
}

gboolean GtkHostWindow::onMenuChoice(gpointer self) {
  auto* window = static_cast<GtkHostWindow*>(self);
  window->menuChoice_ = 0;
  window->menuItemChosen(window->chosenItem_);
  return G_SOURCE_REMOVE;
}

void GtkHostWindow::showAbout(const AboutNote& note) {
  if (about_ != nullptr) {
    gtk_window_present(GTK_WINDOW(about_));
    return;
  }
  about_ = newAboutBox(GTK_WINDOW(window_), note);
  g_signal_connect(about_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                     static_cast<GtkHostWindow*>(self)->about_ = nullptr;
                   }),
                   this);
}

std::optional<ScreenPoint> GtkHostWindow::pressBeingHandled() const {
  GdkEvent* press = gtk_get_current_event();
  if (press == nullptr) return std::nullopt;
  std::optional<ScreenPoint> at;
  guint button = 0;
  double x = 0, y = 0;
  if (gdk_event_get_event_type(press) == GDK_BUTTON_PRESS && gdk_event_get_button(press, &button) &&
      button == GDK_BUTTON_PRIMARY && gdk_event_get_root_coords(press, &x, &y))
    at = ScreenPoint{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
  gdk_event_free(press);
  return at;
}

bool GtkHostWindow::pastDragThreshold(ScreenPoint from, ScreenPoint to) const {
  return gtk_drag_check_threshold(window_, from.x, from.y, to.x, to.y);
}

// Past the threshold the move is the window manager's (_NET_WM_MOVERESIZE on X11, which
// XWayland hands on to the compositor): it follows the pointer, keeps the pixel that was
// pressed under it, and knows the screen's edges and the other windows. It is given the
// place of the press, not of this motion, so the window catches up with the threshold.
bool GtkHostWindow::carryTo(ScreenPoint from, ScreenPoint) {
  gdk_window_begin_move_drag_for_device(
      gtk_widget_get_window(window_),
      gdk_event_get_device(reinterpret_cast<const GdkEvent*>(motion_)), GDK_BUTTON_PRIMARY, from.x,
      from.y, motion_->time);
  watchSystemMove();
  return false;
}

void GtkHostWindow::watchSystemMove() {
  systemMoveReleased_ = false;
  if (systemMoveWatch_ == 0)
    systemMoveWatch_ = g_timeout_add(systemMovePollMs, onSystemMoveTick, this);
}

// The move is over once the button is up and the window manager has stopped placing the
// window (it may place it once more after the release).
gboolean GtkHostWindow::onSystemMoveTick(gpointer self) {
  auto* window = static_cast<GtkHostWindow*>(self);
  if (!window->systemMoveReleased_) {
    if (leftButtonHeld()) return G_SOURCE_CONTINUE;
    window->systemMoveReleased_ = true;
    window->configuredDuringPoll_ = false;
    return G_SOURCE_CONTINUE;
  }
  if (window->configuredDuringPoll_) {
    window->configuredDuringPoll_ = false;
    return G_SOURCE_CONTINUE;
  }
  window->systemMoveWatch_ = 0;
  window->place_.reset();
  window->carriedBySystemEnded();
  return G_SOURCE_REMOVE;
}

gboolean GtkHostWindow::onPointerMoved(GtkWidget*, GdkEventMotion* event, gpointer self) {
  auto* window = static_cast<GtkHostWindow*>(self);
  if (!window->carriedFrom()) return FALSE;
  window->motion_ = event;
  const bool carried =
      window->pointerMovedWhileCarried(ScreenPoint{static_cast<int>(std::floor(event->x_root)),
                                                   static_cast<int>(std::floor(event->y_root))},
                                       (event->state & GDK_BUTTON1_MASK) != 0);
  window->motion_ = nullptr;
  return carried ? TRUE : FALSE;
}

// A release that does reach the window ends the window manager's move as well: one that
// never took the pointer, or a display server that tells the pointer's buttons late.
gboolean GtkHostWindow::onButtonReleased(GtkWidget*, GdkEventButton* event, gpointer self) {
  if (event->button != GDK_BUTTON_PRIMARY) return FALSE;
  auto* window = static_cast<GtkHostWindow*>(self);
  window->carryEnded();
  if (window->systemMoveWatch_ != 0 && !window->systemMoveReleased_) {
    window->systemMoveReleased_ = true;
    window->configuredDuringPoll_ = false;
  }
  return FALSE;
}

}  // namespace

bool HostWindow::load(const WindowTemplate& layout, WindowEvents events,
                      std::unique_ptr<HostWindow>& loaded) {
  if (gdk_display_get_default() == nullptr) return false;
  return HostWindowCore::load(std::move(events), loaded, [&layout](WindowEvents handlers) {
    return std::make_unique<GtkHostWindow>(layout, std::move(handlers));
  });
}

}  // namespace tibbo::platform
