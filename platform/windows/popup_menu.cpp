#include "platform/windows/popup_menu.h"

#include <algorithm>
#include <utility>

#include "platform/windows/wide_text.h"

namespace tibbo::platform {
namespace {

// A turn ends after this many messages even when more keep coming, as the pump's own does.
constexpr int maxRoundsPerTurn = 200;
// Closing a menu takes a turn or two; more means the loop is not listening.
constexpr int maxClosingTurns = 50;

PopupMenu* current = nullptr;  // the menu whose loop the hook watches

bool appendItems(HMENU menu, const std::vector<MenuItem>& items, std::vector<int>& ids) {
  for (const MenuItem& item : items) {
    const std::wstring text = menuItemText(item.text);
    UINT flags = item.enabled ? MF_ENABLED : MF_GRAYED;
    UINT_PTR command = 0;
    switch (item.kind) {
      case MenuItem::Kind::separator:
        flags = MF_SEPARATOR;
        break;
      case MenuItem::Kind::submenu: {
        HMENU submenu = CreatePopupMenu();
        if (submenu == nullptr) return false;
        if (!appendItems(submenu, item.items, ids)) {
          DestroyMenu(submenu);
          return false;
        }
        flags |= MF_POPUP | MF_STRING;
        command = reinterpret_cast<UINT_PTR>(submenu);
        break;
      }
      case MenuItem::Kind::check:
      case MenuItem::Kind::command:
        flags |= MF_STRING | (item.kind == MenuItem::Kind::check && item.checked ? MF_CHECKED : 0);
        ids.push_back(item.id);
        command = ids.size();
        break;
    }
    if (!AppendMenuW(menu, flags, command,
                     item.kind == MenuItem::Kind::separator ? nullptr : text.c_str())) {
      if (item.kind == MenuItem::Kind::submenu) DestroyMenu(reinterpret_cast<HMENU>(command));
      return false;
    }
  }
  return true;
}

// Nothing but the mark is waiting: everything before it has been taken by the loop.
bool onlyTheMarkWaits() {
  MSG waiting;
  return !PeekMessageW(&waiting, nullptr, 0, PopupMenu::turnMessage - 1,
                       PM_NOREMOVE | PM_NOYIELD) &&
         !PeekMessageW(&waiting, nullptr, PopupMenu::turnMessage + 1, 0xFFFF,
                       PM_NOREMOVE | PM_NOYIELD);
}

}  // namespace

std::wstring menuItemText(std::string_view text) {
  std::wstring shown;
  for (const wchar_t c : wideText(text)) {
    if (c == L'&') shown += L'&';
    shown += c == L'\t' ? L' ' : c;
  }
  return shown;
}

HMENU buildPopupMenu(const std::vector<MenuItem>& items, std::vector<int>& ids) {
  ids.clear();
  HMENU menu = CreatePopupMenu();
  if (menu != nullptr && !appendItems(menu, items, ids)) {
    DestroyMenu(menu);
    ids.clear();
    return nullptr;
  }
  return menu;
}

PopupMenu::PopupMenu(HWND owner, UINT chosenMessage, Track track)
    : owner_(owner), chosenMessage_(chosenMessage), track_(std::move(track)) {
  if (!track_)
    track_ = [](HMENU menu, UINT flags, POINT at, HWND window) {
      return static_cast<int>(TrackPopupMenuEx(menu, flags, at.x, at.y, window, nullptr));
    };
}

PopupMenu::~PopupMenu() {
  if (fiber_.running()) EndMenu();
  if (current == this) current = nullptr;
}

void PopupMenu::request(const std::vector<MenuItem>& items, std::optional<POINT> at) {
  requested_ = Request{items, at};
  if (fiber_.running()) EndMenu();
}

bool PopupMenu::turn(int depth) {
  if (fiber_.running()) {
    // From another depth a turn would end the hook's open callback out of order.
    if (depth != depth_) return true;
    takeTurn();
    if (fiber_.running()) return true;
  }
  if (!requested_) return false;
  openRequested(depth);
  return fiber_.running();
}

void PopupMenu::close(int depth) {
  requested_.reset();
  if (!fiber_.running()) return;
  EndMenu();
  if (depth != depth_) return;
  for (int turns = 0; turns < maxClosingTurns && fiber_.running(); ++turns) takeTurn();
}

void PopupMenu::takeTurn() {
  rounds_ = 0;
  fiber_.resume();
  runDeferred();
}

// Work deferred by a turn may itself pump (the program's first activation runs its loop
// from there), taking the next turns and the rest of the work from inside.
void PopupMenu::runDeferred() {
  while (!deferred_.empty()) {
    std::function<void()> work = std::move(deferred_.front());
    deferred_.pop_front();
    work();
  }
}

void PopupMenu::openRequested(int depth) {
  Request request = std::move(*requested_);
  requested_.reset();
  std::vector<int> ids;
  HMENU menu = buildPopupMenu(request.items, ids);
  if (menu == nullptr) return;
  depth_ = depth;
  rounds_ = 0;
  markOwed_ = false;
  auto loop = [this, menu, ids, at = request.at] { run(menu, ids, at); };
  // Without a fiber the menu still works; the pet waits while it is open.
  if (!fiber_.start(loop)) loop();
  runDeferred();
}

UINT PopupMenu::placement(std::optional<POINT>& at) const {
  const bool rightToLeft = GetSystemMetrics(SM_MENUDROPALIGNMENT) != 0 ||
                           (GetWindowLongPtrW(owner_, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
  UINT flags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_TOPALIGN |
               (rightToLeft ? TPM_RIGHTALIGN : TPM_LEFTALIGN);
  if ((GetWindowLongPtrW(owner_, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0) flags |= TPM_LAYOUTRTL;
  if (!at) {
    // The keyboard's: from the window's inner corner on the side menus open from.
    RECT inside{};
    GetClientRect(owner_, &inside);
    POINT corner{rightToLeft ? inside.right : inside.left, inside.top};
    ClientToScreen(owner_, &corner);
    at = corner;
  }
  // The system keeps the menu on the monitor; its corner is kept off the taskbar too.
  // (TPM_WORKAREA would keep all of it off, but Wine opens no menu with it.)
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromPoint(*at, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& area = monitor.rcWork;
    at->x = std::max(area.left, std::min(at->x, area.right - 1));
    at->y = std::max(area.top, std::min(at->y, area.bottom - 1));
  }
  return flags;
}

void PopupMenu::run(HMENU menu, std::vector<int> ids, std::optional<POINT> at) {
  current = this;
  const bool onFiber = fiber_.onIt();
  if (onFiber) {
    hook_ = SetWindowsHookExW(WH_MSGFILTER, filterHook, nullptr, GetCurrentThreadId());
    // Wakes the loop should it ever wait with no mark on its way.
    SetTimer(owner_, wakeTimerId, USER_TIMER_MINIMUM, nullptr);
    postTurnMark();
  }
  const UINT flags = placement(at);
  const int command = track_(menu, flags, *at, owner_);
  if (onFiber) {
    KillTimer(owner_, wakeTimerId);
    if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
    hook_ = nullptr;
  }
  if (current == this) current = nullptr;
  DestroyMenu(menu);
  // The press that dismissed the menu only closes it: Windows takes it, and where the
  // system leaves it waiting (Wine) it goes too, with any other press made meanwhile.
  MSG press;
  while (PeekMessageW(&press, nullptr, WM_LBUTTONDOWN, WM_MBUTTONDBLCLK, PM_REMOVE | PM_NOYIELD)) {
  }
  if (command > 0 && static_cast<std::size_t>(command) <= ids.size())
    PostMessageW(
        owner_, chosenMessage_,
        static_cast<WPARAM>(static_cast<INT_PTR>(ids[static_cast<std::size_t>(command) - 1])), 0);
}

void PopupMenu::postTurnMark() const { PostMessageW(owner_, turnMessage, 0, 0); }

LRESULT CALLBACK PopupMenu::filterHook(int code, WPARAM wParam, LPARAM lParam) {
  PopupMenu* menu = current;
  if (code == MSGF_MENU && menu != nullptr && menu->fiber_.onIt()) {
    const MSG& message = *reinterpret_cast<const MSG*>(lParam);
    if (message.message == turnMessage && message.hwnd == menu->owner_) {
      menu->markSeen();
      return TRUE;  // the loop drops it
    }
    menu->messageSeen();
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The mark posted at the turn's start is back: with nothing else waiting the turn is over.
// Otherwise (the pointer's and the keyboard's input, repaints and timers come after posted
// messages) the next message the loop takes posts the mark again.
void PopupMenu::markSeen() {
  if (onlyTheMarkWaits() || rounds_ >= maxRoundsPerTurn) {
    fiber_.handBack();
    postTurnMark();
  } else {
    markOwed_ = true;
  }
}

void PopupMenu::messageSeen() {
  ++rounds_;
  if (markOwed_) {
    markOwed_ = false;
    postTurnMark();
  }
}

}  // namespace tibbo::platform
