#pragma once
// The window's context menu on Windows: the system's own popup menu, built from the
// template's MenuItems, whose modal loop runs on a fiber of its own (ModalFiber) so that the
// pet's paced waits go on while it is open.
//
// TrackPopupMenuEx() runs a loop of its own until the menu closes. It runs here on the menu's
// fiber, which the event pump hands a turn instead of dispatching itself (ModalTurn). A
// message filter hook (WH_MSGFILTER, called by the menu's loop for each message it takes,
// MSGF_MENU) hands the turn back once the loop has taken everything waiting: a mark posted
// to the owner at each turn's start comes back through the hook, and the turn ends when
// nothing but it is left. Messages of the program's own (its timers, its posted messages, a
// close request) that the loop dispatches on the menu's fiber are deferred by the window
// to the end of the turn, on the program's fiber, where its handlers may wait and pump.
// The menu opens from the pump's own turn, at the depth of dispatches the pump runs at, and
// takes turns only from that depth: the hook's callback stays open meanwhile, and callbacks
// must end in the order they began.
#include <windows.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_template.h"
#include "platform/windows/modal_fiber.h"

namespace tibbo::platform {

// The items as a popup menu: commands numbered from 1 in the order met (a submenu's items in
// their place), the item id of command n at ids[n - 1]. Null when the menu cannot be made.
HMENU buildPopupMenu(const std::vector<MenuItem>& items, std::vector<int>& ids);

// An item's text as a menu shows it as it is: '&' doubled (no mnemonics), tabs as spaces
// (no column of shortcuts), UTF-16.
std::wstring menuItemText(std::string_view text);

class PopupMenu {
 public:
  // The system's loop: TrackPopupMenuEx() with TPM_RETURNCMD, returning the command picked
  // or 0. (The tests put a stand-in that takes messages as the menu's loop does.)
  using Track = std::function<int(HMENU menu, UINT flags, POINT at, HWND owner)>;

  // The owner window gets the menu's notifications, the turn marks and a timer of its own
  // (wakeTimerId, to ignore); `chosenMessage` is posted to it, wParam the item's id, after
  // the menu has closed with an item picked.
  PopupMenu(HWND owner, UINT chosenMessage, Track track = {});
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  static constexpr UINT turnMessage = WM_APP + 20;
  static constexpr UINT_PTR wakeTimerId = 99;

  // Opens at the pump's next turn, at `at` on the screen or (nothing) by the window for the
  // keyboard. A menu that is open is closed first.
  void request(const std::vector<MenuItem>& items, std::optional<POINT> at);
  // The pump's ModalTurn.
  bool turn(int depth);
  bool open() const { return fiber_.running(); }
  bool onMenuFiber() const { return fiber_.onIt(); }
  // Runs `work` on the program's fiber at the end of the menu's turn.
  void defer(std::function<void()> work) { deferred_.push_back(std::move(work)); }
  // Closes the menu (a request waiting to open is dropped). From the depth the menu was
  // opened at, it has closed on return; from elsewhere it closes at its next turn.
  void close(int depth);

 private:
  struct Request {
    std::vector<MenuItem> items;
    std::optional<POINT> at;
  };
  static LRESULT CALLBACK filterHook(int code, WPARAM wParam, LPARAM lParam);
  void openRequested(int depth);
  void run(HMENU menu, std::vector<int> ids, std::optional<POINT> at);  // the menu's loop
  void takeTurn();
  void runDeferred();
  void markSeen();
  void messageSeen();
  void postTurnMark() const;
  UINT placement(std::optional<POINT>& at) const;

  HWND owner_;
  UINT chosenMessage_;
  Track track_;
  ModalFiber fiber_;
  std::optional<Request> requested_;
  int depth_ = 0;  // the pump's, when the menu opened
  HHOOK hook_ = nullptr;
  bool markOwed_ = false;
  int rounds_ = 0;  // messages the loop has taken this turn
  std::deque<std::function<void()>> deferred_;
};

}  // namespace tibbo::platform
