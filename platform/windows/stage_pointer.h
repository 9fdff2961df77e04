#pragma once
// The pointer shown over the stage: the system's pointing hand, or the picture of a cursor
// file. Written ten times a second, nearly always unchanged: an unchanged write costs a
// comparison, and each distinct picture is made into a cursor once.
#include <windows.h>

#include <deque>

#include "common/bytes.h"
#include "data/pointer_pictures.h"

namespace tibbo::platform {

class StagePointer {
 public:
  StagePointer();
  ~StagePointer();
  StagePointer(const StagePointer&) = delete;
  StagePointer& operator=(const StagePointer&) = delete;

  // The 4 bytes of the hand's number select the hand; the bytes of a cursor file its first
  // image at its hotspot. Anything else leaves the pointer as it was. Shown at once when
  // the pointer is over the stage (`over`), else at its next WM_SETCURSOR.
  void set(ByteView pointer, bool over);
  // At the window's scale (96 is 1, common/dpi_scale.h): a cursor picture is made at its
  // size times the scale, hotspot with it.
  void setScale(int dpi);
  HCURSOR cursor() const { return current_; }

 private:
  struct Made {
    Bytes bytes;
    int dpi;
    HCURSOR cursor;  // null: the bytes are no usable cursor
  };
  HCURSOR make(ByteView pointer) const;

  static constexpr std::size_t maxMadePointers = 24;
  std::deque<Made> made_;
  Bytes currentBytes_;
  HCURSOR hand_;
  HCURSOR current_;
  int dpi_ = 96;
};

}  // namespace tibbo::platform
