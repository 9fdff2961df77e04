#pragma once
// The About box on Windows: a modeless dialog owned by the pet window, so the pet goes on
// while it is open. It keeps the system's look (the skin engine leaves dialogs alone).
#include <windows.h>

#include "platform/host_window.h"

namespace tibbo::platform {

class AboutBox {
 public:
  AboutBox() = default;
  ~AboutBox();
  AboutBox(const AboutBox&) = delete;
  AboutBox& operator=(const AboutBox&) = delete;

  // Opens the box over `owner` at the scale `dpi` (96 is 1), or brings the open one forward.
  void show(HWND owner, const AboutNote& note, int dpi);
  // Tab, Enter and Esc in the box work as in a dialog: true when it took the message.
  bool takeMessage(MSG& message);
  HWND window() const { return box_; }

 private:
  static INT_PTR CALLBACK procedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
  void layOut(const AboutNote& note, int dpi);
  void dropFonts();

  HWND box_ = nullptr;
  HFONT nameFont_ = nullptr, textFont_ = nullptr;
};

}  // namespace tibbo::platform
