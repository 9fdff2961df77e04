#pragma once
// A window and its controls described as data, the way the program's window is made.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tibbo::platform {

enum class ControlKind {
  button,           // a push button with a caption
  label,            // one line of black text, left-aligned, vertically centred, clipped
  timer,            // never visible; a periodic event while its period is above 0
  animationObject,  // the template that sprites are made from; never visible
  animationBox,     // the stage: a sunken edge, a background picture and sprites
};

struct ControlTemplate {
  ControlKind kind;
  std::string name;
  int left = 0, top = 0, width = 0, height = 0;
  std::string text;                       // button caption or label text
  int periodMs = 0;                       // timers: running from the start when above 0
  const std::uint8_t* picture = nullptr;  // animation box: background picture (JPEG)
  std::size_t pictureSize = 0;
  // What assistive technology (screen readers) tells of a visible control; empty: the
  // toolkit's own (a button's caption, a label's text).
  std::string accessibleName{};
  std::string accessibleDescription{};
};

// One item of the window's context menu. Texts are shown as they are, with no mnemonics.
struct MenuItem {
  enum class Kind { command, check, submenu, separator };
  Kind kind = Kind::command;
  int id = 0;  // what WindowEvents::menuChosen is told; unused by submenus and separators
  std::string text;
  bool checked = false;  // check items
  bool enabled = true;
  std::vector<MenuItem> items{};  // a submenu's items
};

struct WindowTemplate {
  std::string name;
  std::string caption;
  // The window is centred by this size when it is created. Its size is fixed: window
  // managers offer no resizing or maximising, only the program changes it.
  int width = 0, height = 0;
  const std::uint8_t* iconRgb = nullptr;  // square, 24 bits per pixel, rows top first
  int iconSide = 0;
  std::vector<ControlTemplate> controls;  // top of the stacking order first
};

// The program's handlers, bound by event and control name.
struct WindowEvents {
  std::function<void()> created;
  std::function<void()> firstActivated;
  std::function<void()> willBeDestroyed;
  std::map<std::string, std::function<void()>> clicked;  // buttons
  std::map<std::string, std::function<void()>> ticked;   // timers
  // Animation boxes: x, y inside the box's edge.
  std::map<std::string, std::function<void(int x, int y)>> leftButtonPressed;
  // Timers whose ticks matter only while the pointer is over an animation box (timer name
  // to box name): parked while it is elsewhere, so that they wake nobody, and started with
  // a tick at once when it comes in. Their period is kept and reported as always.
  std::map<std::string, std::string> pointerTimers;
  // The window's own plate, wherever no control takes the press (a label is text on it).
  std::function<void()> plateLeftButtonPressed;
  // The context menu: a right-button press anywhere on the window, or the Menu key or
  // Shift+F10 while it has the focus. Its items are asked for each time it opens (no
  // handler or no items: no menu); the item the user picks is told by its id, from the
  // event loop, after the menu has closed.
  std::function<std::vector<MenuItem>()> menuWanted;
  std::function<void(int id)> menuChosen;
  // The user has put the window somewhere new: a carry ended with the window moved.
  std::function<void()> placeChosen;
};

}  // namespace tibbo::platform
