#pragma once
// The pointer shown over the stage: the pointing hand, or the picture of a cursor file.
// The behaviour writes it ten times a second, nearly always unchanged, so an unchanged
// write costs a comparison and nothing at the X server, and each distinct picture is
// decoded only once.
#include <gtk/gtk.h>

#include <deque>

#include "common/bytes.h"
#include "data/pointer_pictures.h"

namespace tibbo::platform {

class StagePointer {
 public:
  // The number that selects the pointing hand, written as its 4 bytes.
  static constexpr int handPointerNumber = data::handPointerNumber;

  explicit StagePointer(GtkWidget* stage);
  ~StagePointer();
  StagePointer(const StagePointer&) = delete;
  StagePointer& operator=(const StagePointer&) = delete;

  // The 4 bytes of 14 select the hand; the bytes of a cursor file its first image, at
  // its size and hotspot. Anything else leaves the pointer as it was. Takes effect at
  // once, without waiting for the mouse to move.
  void set(ByteView pointer);
  // Puts the current pointer on the stage's window; for when that window is made.
  void apply();

  // How many distinct pointers have been decoded (for checks).
  std::size_t decodedCount() const { return decoded_.size(); }

 private:
  struct Decoded {
    Bytes bytes;
    int scale;
    GdkCursor* cursor;  // null: the bytes are no usable cursor
  };
  GdkCursor* decode(ByteView pointer, int scale);
  GdkCursor* lookUp(ByteView pointer, int scale);

  GtkWidget* stage_;
  GdkCursor* hand_ = nullptr;
  GdkCursor* current_ = nullptr;
  Bytes currentBytes_;
  int currentScale_ = 0;
  std::deque<Decoded> decoded_;  // the most recently decoded last
  int maxCursorSide_ = 0;        // asked of the display once
};

}  // namespace tibbo::platform
