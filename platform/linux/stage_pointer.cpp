#include "platform/linux/stage_pointer.h"

#include <gdk/gdkx.h>

#include <algorithm>

#include "common/bytes.h"
#include "platform/linux/cursor_picture.h"

namespace tibbo::platform {
namespace {

// More distinct pictures than the pet has; a caller cycling through endless new ones
// cannot grow this past a few hundred kilobytes.
constexpr std::size_t maxDecodedPointers = 24;

bool sameBytes(ByteView a, ByteView b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

GdkCursor* makeHand(GdkDisplay* display) {
  GdkCursor* hand = gdk_cursor_new_from_name(display, "pointer");
  return hand != nullptr ? hand : gdk_cursor_new_for_display(display, GDK_HAND2);
}

}  // namespace

StagePointer::StagePointer(GtkWidget* stage) : stage_(stage) {
  hand_ = makeHand(gtk_widget_get_display(stage_));
  current_ = hand_;
  currentBytes_ = intToBytes(handPointerNumber);
}

StagePointer::~StagePointer() {
  for (Decoded& entry : decoded_)
    if (entry.cursor != nullptr) g_object_unref(entry.cursor);
  if (hand_ != nullptr) g_object_unref(hand_);
}

void StagePointer::set(ByteView pointer) {
  const int scale = gtk_widget_get_scale_factor(stage_);
  if (scale == currentScale_ && sameBytes(pointer, currentBytes_)) return;
  GdkCursor* cursor =
      sameBytes(pointer, intToBytes(handPointerNumber)) ? hand_ : lookUp(pointer, scale);
  if (cursor == nullptr) return;
  current_ = cursor;
  currentBytes_.assign(pointer.begin(), pointer.end());
  currentScale_ = scale;
  apply();
}

void StagePointer::apply() {
  if (GdkWindow* window = gtk_widget_get_window(stage_)) gdk_window_set_cursor(window, current_);
}

GdkCursor* StagePointer::lookUp(ByteView pointer, int scale) {
  for (const Decoded& entry : decoded_)
    if (entry.scale == scale && sameBytes(pointer, entry.bytes)) return entry.cursor;
  if (decoded_.size() == maxDecodedPointers) {
    // The oldest goes; the window keeps its own reference to a cursor it still shows.
    if (decoded_.front().cursor != nullptr) g_object_unref(decoded_.front().cursor);
    decoded_.pop_front();
  }
  GdkCursor* cursor = decode(pointer, scale);
  decoded_.push_back({Bytes(pointer.begin(), pointer.end()), scale, cursor});
  return cursor;
}

GdkCursor* StagePointer::decode(ByteView pointer, int scale) {
  const CursorPicture picture = readCursorFile(pointer);
  if (!picture) return nullptr;
  GdkDisplay* display = gtk_widget_get_display(stage_);
  if (maxCursorSide_ == 0) {
    guint width = 0, height = 0;
    gdk_display_get_maximal_cursor_size(display, &width, &height);
    maxCursorSide_ = static_cast<int>(std::min(width, height));
  }
  const CursorPicture shown = cursorForScale(picture, scale, maxCursorSide_);
  if (!shown) return nullptr;
  // A cursor the server refuses must not end the program: GDK treats an untrapped X
  // error as fatal.
  gdk_x11_display_error_trap_push(display);
  GdkCursor* cursor =
      gdk_cursor_new_from_surface(display, shown.image.get(), shown.hotspotX, shown.hotspotY);
  if (gdk_x11_display_error_trap_pop(display) != 0 && cursor != nullptr) {
    g_object_unref(cursor);
    cursor = nullptr;
  }
  return cursor;
}

}  // namespace tibbo::platform
