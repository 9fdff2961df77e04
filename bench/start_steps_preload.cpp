// Preloaded by start_profile.py into the pet and into the bare GTK window alike: notes, from
// inside the process, the CLOCK_MONOTONIC time of each step of the start that both share,
// one line "<seconds> <step>" to the file named by TIBBO_START_STEPS:
//   loaded   every library is loaded and bound (this library's constructor runs)
//   toolkit  gtk_init_check() has returned
//   shown    the first toplevel window is asked to show
//   paint    the toolkit has finished painting a frame of a toplevel (each of the first 20)
#include <dlfcn.h>
#include <fcntl.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

int logFile = -1;
bool shownNoted = false;
int paintsNoted = 0;
constexpr int maxPaintsNoted = 20;

void noteStep(const char* step) {
  if (logFile < 0) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[128];
  const int length = std::snprintf(line, sizeof line, "%lld.%09ld %s\n",
                                   static_cast<long long>(now.tv_sec), now.tv_nsec, step);
  if (length > 0 && static_cast<std::size_t>(length) < sizeof line) {
    [[maybe_unused]] auto written = write(logFile, line, static_cast<std::size_t>(length));
  }
}

void noteShown(GtkWidget* widget) {
  if (!shownNoted && widget != nullptr && gtk_widget_is_toplevel(widget)) {
    shownNoted = true;
    noteStep("shown");
  }
}

template <typename Fn>
Fn next(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

__attribute__((constructor)) void noteLoaded() {
  if (const char* name = std::getenv("TIBBO_START_STEPS"))
    logFile = open(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  noteStep("loaded");
}

}  // namespace

// The toolkit's own names and declarations, taken over here.
extern "C" {

gboolean gtk_init_check(int* argc, char*** argv) {
  static auto real = next<gboolean (*)(int*, char***)>("gtk_init_check");
  const gboolean opened = real(argc, argv);
  noteStep("toolkit");
  return opened;
}

void gtk_widget_show(GtkWidget* widget) {
  noteShown(widget);
  static auto real = next<void (*)(GtkWidget*)>("gtk_widget_show");
  real(widget);
}

void gtk_widget_show_all(GtkWidget* widget) {
  noteShown(widget);
  static auto real = next<void (*)(GtkWidget*)>("gtk_widget_show_all");
  real(widget);
}

void gtk_window_present(GtkWindow* window) {
  noteShown(GTK_WIDGET(window));
  static auto real = next<void (*)(GtkWindow*)>("gtk_window_present");
  real(window);
}

void gdk_window_end_draw_frame(GdkWindow* window, GdkDrawingContext* context) {
  static auto real = next<void (*)(GdkWindow*, GdkDrawingContext*)>("gdk_window_end_draw_frame");
  real(window, context);
  if (paintsNoted < maxPaintsNoted) {
    ++paintsNoted;
    noteStep("paint");
  }
}

}  // extern "C"
