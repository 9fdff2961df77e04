// The program's window on Windows: a WS_POPUP window without a frame, its button and label
// as real controls, its stage a child window of ours, its timers WM_TIMER.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host_window_core.h"
#include "platform/texts.h"
#include "platform/windows/about_box.h"
#include "platform/windows/message_filter.h"
#include "platform/windows/message_timer.h"
#include "platform/windows/popup_menu.h"
#include "platform/windows/rescaled_place.h"
#include "platform/windows/screen_scale.h"
#include "platform/windows/stage.h"
#include "platform/windows/wide_text.h"

namespace tibbo::platform {
namespace {

constexpr const wchar_t* windowClassName = L"TibboPetWindow";
constexpr UINT queuedDestructionMessage = WM_APP + 10;
constexpr UINT firstActivationMessage = WM_APP + 11;
constexpr UINT menuChosenMessage = WM_APP + 12;  // wParam: the item's id
constexpr UINT_PTR firstTimerId = 100;
constexpr int firstButtonId = 1000;
// The texts' size in template pixels (9 points at 96 dots per inch).
constexpr int textPixels = 12;

class Win32HostWindow;
Win32HostWindow* theWindow = nullptr;  // the one window, for the message filter

int systemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : baseDpi;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : baseDpi;
}

// The monitor's own dots per inch where the system tells them (bound by name: older
// systems have no such call), else the system's.
int monitorDpiOf(HWND window) {
  using GetDpi = UINT(WINAPI*)(HWND);
  static const auto getDpi = reinterpret_cast<GetDpi>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpi != nullptr && window != nullptr) {
    const UINT dpi = getDpi(window);
    if (dpi != 0) return static_cast<int>(dpi);
  }
  return systemDpi();
}

// The monitor's screen less the taskbar and the bars docked to it.
RECT workAreaOf(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (monitor != nullptr && GetMonitorInfoW(monitor, &info)) return info.rcWork;
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

HMONITOR primaryMonitor() { return MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY); }

// The monitor's scale, or the largest below it at which the whole window (width by height
// template pixels) fits the monitor's work area.
int dpiOnMonitor(int monitorDpi, HMONITOR monitor, int width, int height) {
  const RECT area = workAreaOf(monitor);
  return dpiThatFits(monitorDpi, area.right - area.left, area.bottom - area.top, width, height);
}

HICON iconFromRgb(const std::uint8_t* rgb, int side, int size) {
  if (rgb == nullptr || side <= 0) return nullptr;
  // Nearest pixels at the size asked for, in a 32-bit colour bitmap and an all-opaque mask.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const std::uint8_t* p = rgb + (static_cast<std::size_t>(y * side / size) * side +
                                     static_cast<std::size_t>(x * side / size)) *
                                        3;
      pixels[static_cast<std::size_t>(y) * size + x] = 0xFF000000u |
                                                       static_cast<std::uint32_t>(p[0]) << 16 |
                                                       static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }
  HBITMAP colour = CreateBitmap(size, size, 1, 32, pixels.data());
  std::vector<std::uint8_t> maskBits(static_cast<std::size_t>((size + 15) / 16 * 2) * size, 0);
  HBITMAP mask = CreateBitmap(size, size, 1, 1, maskBits.data());
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(colour);
  DeleteObject(mask);
  return icon;
}

class Win32HostWindow final : public HostWindowCore {
 public:
  Win32HostWindow(const WindowTemplate& layout, WindowEvents events);
  ~Win32HostWindow() override;

  int left() const override;
  int top() const override;

  bool filter(MSG& message);

 private:
  struct Control {
    HWND window;
    int left, top, width, height;
  };
  bool made() const override { return window_ != nullptr; }
  void show() override;
  bool shown() const override { return IsWindowVisible(window_); }
  bool active() const override { return GetActiveWindow() == window_; }
  void applySize() override;
  void destroyNative() override;
  void queueDestruction() override { PostMessageW(window_, queuedDestructionMessage, 0, 0); }
  void queueFirstActivation() override { PostMessageW(window_, firstActivationMessage, 0, 0); }
  void addButton(const ControlTemplate& control) override { addChild(control, true); }
  void addLabel(const ControlTemplate& control) override { addChild(control, false); }
  std::unique_ptr<MessageTimer> makeTimer(int periodMs, std::function<void()> onTick,
                                          bool parked) override;
  std::unique_ptr<Stage> makeStage(const ControlTemplate& control,
                                   Stage::PressHandler onLeftButtonPressed) override;
  std::optional<ScreenPoint> pressBeingHandled() const override;
  void carryArmed() override;
  bool pastDragThreshold(ScreenPoint from, ScreenPoint to) const override;
  bool carryTo(ScreenPoint from, ScreenPoint to) override;
  void setKeepOnTop(bool on) override;
  void moveTo(int left, int top) override;
  std::vector<settings::Monitor> monitors() const override;
  void showAbout(const AboutNote& note) override { about_.show(window_, note, dpi_); }
  void showMenu(const std::vector<MenuItem>& items, std::optional<ScreenPoint> at) override;

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void addChild(const ControlTemplate& control, bool button);
  int screenPixels(int pixels) const { return scaledPixels(pixels, dpi_); }
  SIZE sizeAt(int dpi) const;
  int dpiFor(int monitorDpi) const;
  void placeControl(HWND control, int left, int top, int width, int height, HWND after,
                    UINT flags) const;
  void applyScale(int dpi, const RECT* place);
  void takeNewMonitorsScale(int monitorDpi, const RECT& suggested);
  void makeFont();
  bool ours(HWND window) const;
  bool deferredFromMenu(UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  int dpi_;  // the scale taken (96 is 1)
  HFONT font_ = nullptr;
  HICON bigIcon_ = nullptr, smallIcon_ = nullptr;
  const std::uint8_t* iconRgb_;
  int iconSide_;
  std::vector<Control> controls_;  // the buttons and labels, to place again at a new scale
  std::vector<Win32Stage*> stages_;
  std::map<UINT_PTR, WindowTimer*> timersById_;
  std::map<int, std::string> buttonsById_;
  POINT carriedWindowPlace_{};  // where the window stood when the carrying press began
  std::unique_ptr<PopupMenu> menu_;
  AboutBox about_;
};

Win32HostWindow::Win32HostWindow(const WindowTemplate& layout, WindowEvents events)
    : HostWindowCore(layout.width, layout.height, std::move(events)),
      dpi_(baseDpi),
      iconRgb_(layout.iconRgb),
      iconSide_(layout.iconSide) {
  WNDCLASSW windowClass{};
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = windowClassName;
  RegisterClassW(&windowClass);  // fails harmlessly when it is registered already

  // Centred by the template's size in the primary monitor's work area, whatever size it
  // takes later.
  HMONITOR primary = primaryMonitor();
  dpi_ = dpiOnMonitor(systemDpi(), primary, layout.width, layout.height);
  const RECT area = workAreaOf(primary);
  const int x = area.left + (area.right - area.left - screenPixels(layout.width)) / 2;
  const int y = area.top + (area.bottom - area.top - screenPixels(layout.height)) / 2;
  window_ = CreateWindowExW(
      WS_EX_APPWINDOW | WS_EX_CONTROLPARENT, windowClassName, wideText(layout.caption).c_str(),
      WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, x, y, screenPixels(layout.width),
      screenPixels(layout.height), nullptr, nullptr, windowClass.hInstance, this);
  if (window_ == nullptr) return;
  // The monitor's own setting, where it differs from the system's.
  windowDpi() = dpi_ = dpiFor(monitorDpiOf(window_));
  SetPropW(window_, windowDpiProperty,
           reinterpret_cast<HANDLE>(static_cast<INT_PTR>(dpi_)));  // for the skin engine
  applySize();
  makeFont();
  bigIcon_ = iconFromRgb(iconRgb_, iconSide_, GetSystemMetrics(SM_CXICON));
  smallIcon_ = iconFromRgb(iconRgb_, iconSide_, GetSystemMetrics(SM_CXSMICON));
  if (bigIcon_ != nullptr)
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
  if (smallIcon_ != nullptr)
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
  // The first control ends up on top: each later one goes below those before it.
  for (const ControlTemplate& control : layout.controls) addControl(control);
  menu_ = std::make_unique<PopupMenu>(window_, menuChosenMessage);
  theWindow = this;
  setMessageFilter([](MSG& message) { return theWindow != nullptr && theWindow->filter(message); });
  setModalTurn([](int depth) { return theWindow != nullptr && theWindow->menu_->turn(depth); });
}

Win32HostWindow::~Win32HostWindow() {
  if (theWindow == this) theWindow = nullptr;
  if (font_ != nullptr) DeleteObject(font_);
  if (bigIcon_ != nullptr) DestroyIcon(bigIcon_);
  if (smallIcon_ != nullptr) DestroyIcon(smallIcon_);
}

void Win32HostWindow::makeFont() {
  HFONT old = font_;
  font_ = CreateFontW(-screenPixels(textPixels), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                      DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                      DEFAULT_PITCH | FF_SWISS, L"Microsoft YaHei");
  for (const Control& control : controls_)
    SendMessageW(control.window, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  if (old != nullptr) DeleteObject(old);
}

void Win32HostWindow::addChild(const ControlTemplate& control, bool button) {
  const int id = firstButtonId + static_cast<int>(controls_.size());
  const std::wstring text = wideText(button ? control.text : onOneLine(control.text));
  const DWORD style =
      WS_CHILD | WS_VISIBLE |
      (button ? WS_TABSTOP | BS_PUSHBUTTON : SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_NOPREFIX);
  HWND child = CreateWindowExW(0, button ? L"BUTTON" : L"STATIC", text.c_str(), style, 0, 0, 0, 0,
                               window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
  if (child == nullptr) return;
  placeControl(child, control.left, control.top, control.width, control.height, HWND_BOTTOM,
               SWP_NOACTIVATE);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  controls_.push_back({child, control.left, control.top, control.width, control.height});
  if (button) buttonsById_.emplace(id, control.name);
}

std::unique_ptr<MessageTimer> Win32HostWindow::makeTimer(int periodMs, std::function<void()> onTick,
                                                         bool parked) {
  const UINT_PTR id = firstTimerId + timersById_.size();
  auto timer = std::make_unique<WindowTimer>(window_, id, periodMs, std::move(onTick), parked);
  timersById_.emplace(id, timer.get());
  return timer;
}

std::unique_ptr<Stage> Win32HostWindow::makeStage(const ControlTemplate& control,
                                                  Stage::PressHandler onLeftButtonPressed) {
  auto stage = std::make_unique<Win32Stage>(
      window_, control.left, control.top, control.width, control.height,
      ByteView(control.picture, control.pictureSize), std::move(onLeftButtonPressed), dpi_);
  // Its window text is the name that screen readers give it (the system's accessible
  // object for a window of no known kind is named by its text); nothing draws it.
  SetWindowTextW(stage->window(), wideText(control.accessibleName).c_str());
  SetWindowPos(stage->window(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  stages_.push_back(stage.get());
  return stage;
}

// A window started at sign-in or by a program in the background may be refused the
// foreground (Windows' foreground lock): it is shown, and flashes in the taskbar, without
// being activated. The showing then stands for the first activation.
void Win32HostWindow::show() {
  ShowWindow(window_, SW_SHOW);
  const bool foreground = SetForegroundWindow(window_) != FALSE;
  UpdateWindow(window_);
  if (!foreground || GetForegroundWindow() != window_) shownWithoutFocus();
}

// The menu closes before the window goes: its loop belongs to the window.
void Win32HostWindow::destroyNative() {
  if (menu_) menu_->close(dispatchDepth());
  DestroyWindow(window_);
}

void Win32HostWindow::showMenu(const std::vector<MenuItem>& items, std::optional<ScreenPoint> at) {
  std::optional<POINT> point;
  if (at) point = POINT{at->x, at->y};
  menu_->request(items, point);
}

void Win32HostWindow::setKeepOnTop(bool on) {
  SetWindowPos(window_, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// In the pixels left() and top() are in: the template's, at the window's scale.
void Win32HostWindow::moveTo(int left, int top) {
  SetWindowPos(window_, nullptr, screenPixels(left), screenPixels(top), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::vector<settings::Monitor> Win32HostWindow::monitors() const {
  struct Found {
    std::vector<settings::Monitor> monitors;
    int dpi;
  } found{{}, dpi_};
  const auto rect = [](const RECT& r, int dpi) {
    const int left = templatePixels(r.left, dpi), top = templatePixels(r.top, dpi);
    return settings::ScreenRect{left, top, templatePixels(r.right, dpi) - left,
                                templatePixels(r.bottom, dpi) - top};
  };
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
        auto& into = *reinterpret_cast<Found*>(data);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(monitor, &info)) {
          settings::Monitor made;
          made.screen = {info.rcMonitor.left, info.rcMonitor.top,
                         info.rcMonitor.right - info.rcMonitor.left,
                         info.rcMonitor.bottom - info.rcMonitor.top};
          made.workArea = {info.rcWork.left, info.rcWork.top, info.rcWork.right - info.rcWork.left,
                           info.rcWork.bottom - info.rcWork.top};
          made.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
          into.monitors.push_back(made);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  for (settings::Monitor& monitor : found.monitors) {
    const auto& s = monitor.screen;
    const auto& w = monitor.workArea;
    monitor.screen = rect(RECT{s.x, s.y, s.x + s.width, s.y + s.height}, found.dpi);
    monitor.workArea = rect(RECT{w.x, w.y, w.x + w.width, w.y + w.height}, found.dpi);
  }
  return found.monitors;
}

int Win32HostWindow::left() const {
  RECT rect{};
  GetWindowRect(window_, &rect);
  return templatePixels(rect.left, dpi_);
}

int Win32HostWindow::top() const {
  RECT rect{};
  GetWindowRect(window_, &rect);
  return templatePixels(rect.top, dpi_);
}

SIZE Win32HostWindow::sizeAt(int dpi) const {
  return SIZE{scaledPixels(std::max(width(), 1), dpi), scaledPixels(std::max(height(), 1), dpi)};
}

// The scale the window takes on the monitor it is on, whose setting is `monitorDpi`.
int Win32HostWindow::dpiFor(int monitorDpi) const {
  return dpiOnMonitor(monitorDpi, MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), width(),
                      height());
}

// Each edge scaled on its own, so that controls that touch in the template touch here.
void Win32HostWindow::placeControl(HWND control, int left, int top, int width, int height,
                                   HWND after, UINT flags) const {
  const int x = screenPixels(left), y = screenPixels(top);
  SetWindowPos(control, after, x, y, screenPixels(left + width) - x, screenPixels(top + height) - y,
               flags);
}

// The top-left corner stays where it is.
void Win32HostWindow::applySize() {
  const SIZE size = sizeAt(dpi_);
  SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32HostWindow::applyScale(int dpi, const RECT* place) {
  if (dpi == dpi_) return;
  windowDpi() = dpi_ = dpi;
  SetPropW(window_, windowDpiProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(dpi_)));
  if (place != nullptr) {
    const SIZE size = sizeAt(dpi_);
    SetWindowPos(window_, nullptr, place->left, place->top, size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    applySize();
  }
  for (const Control& control : controls_)
    placeControl(control.window, control.left, control.top, control.width, control.height, nullptr,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  makeFont();
  for (Win32Stage* stage : stages_) stage->setScale(dpi_);
  InvalidateRect(window_, nullptr, TRUE);
}

// A window the program carries itself is placed by the program: the pointer keeps its
// place on the pet, and the carrying goes on from the new place.
void Win32HostWindow::takeNewMonitorsScale(int monitorDpi, const RECT& suggested) {
  const int dpi = dpiFor(monitorDpi);
  if (dpi == dpi_) return;
  RECT place = suggested;
  POINT cursor{};
  const bool carried = carriedFrom() && GetCursorPos(&cursor);
  if (carried) {
    RECT now{};
    GetWindowRect(window_, &now);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
    const SIZE size = sizeAt(dpi);
    const RECT& screen = monitor.rcMonitor;
    const ScreenBox placed =
        placeAtNewScale({now.left, now.top, now.right, now.bottom}, cursor.x, cursor.y, size.cx,
                        size.cy, {screen.left, screen.top, screen.right, screen.bottom});
    place = RECT{placed.left, placed.top, placed.right, placed.bottom};
  }
  applyScale(dpi, &place);
  if (carried) {
    carryOnFrom(ScreenPoint{cursor.x, cursor.y});
    carriedWindowPlace_ = POINT{place.left, place.top};
  }
}

LRESULT CALLBACK Win32HostWindow::procedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* host =
        static_cast<Win32HostWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(host));
    host->window_ = window;
  }
  auto* host = reinterpret_cast<Win32HostWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (host == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return host->handle(message, wParam, lParam);
}

// While the menu is open its loop dispatches what comes for the window, on the menu's
// fiber. What runs the program's handlers is done at the end of the menu's turn, on the
// program's fiber: a handler may wait, and pump.
bool Win32HostWindow::deferredFromMenu(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!menu_ || !menu_->onMenuFiber()) return false;
  const bool program = message == WM_TIMER || message == WM_COMMAND || message == WM_CLOSE ||
                       message == WM_CAPTURECHANGED || message == WM_CONTEXTMENU ||
                       message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
                       message == WM_MOUSEMOVE || (message >= WM_APP && message < 0xC000);
  if (!program) return false;
  menu_->defer([this, message, wParam, lParam] { handle(message, wParam, lParam); });
  return true;
}

LRESULT Win32HostWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == PopupMenu::wakeTimerId) return 0;
  if (message == PopupMenu::turnMessage) return 0;  // a mark left after the menu closed
  if (deferredFromMenu(message, wParam, lParam)) return 0;
  switch (message) {
    case menuChosenMessage:
      menuItemChosen(static_cast<int>(static_cast<INT_PTR>(wParam)));
      return 0;
    case WM_CONTEXTMENU:
      // A right-button press on the window or any of its controls (their own procedures
      // hand it up). The keyboard's (-1) is taken as a key already (filter()).
      if (lParam != -1)
        contextMenuRequested(ScreenPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_CLOSE:  // Alt+F4, the taskbar's Close, another program's request
      closeRequested();
      return 0;
    case WM_DESTROY:
      RemovePropW(window_, windowDpiProperty);  // a window leaves no property behind
      destroyed();
      return 0;
    case queuedDestructionMessage:
      queuedDestructionArrived();
      return 0;
    case firstActivationMessage:
      firstActivationArrived();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        activeChanged();
        // The keyboard focus goes to the button, the one control that takes it, as in a
        // dialog: Space presses it from the start. (Left to DefWindowProc, it would go to the
        // window itself, where Space does nothing until Tab has moved it.)
        if (HWND first = GetNextDlgTabItem(window_, nullptr, FALSE); first != nullptr) {
          SetFocus(first);
          return 0;
        }
      }
      break;
    case WM_TIMER:
      if (auto found = timersById_.find(wParam); found != timersById_.end()) {
        found->second->tick();
        return 0;
      }
      break;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED)
        if (auto found = buttonsById_.find(LOWORD(wParam)); found != buttonsById_.end())
          if (buttonClicked(found->second)) return 0;
      break;
    case WM_CTLCOLORSTATIC: {
      // The label's text is black on the window's own plate, whatever the theme says.
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, RGB(0, 0, 0));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_LBUTTONDOWN:  // on the plate: no control took it
      plateLeftButtonPressed();
      return 0;
    case WM_MOUSEMOVE:
      if (carriedFrom()) {
        POINT cursor{};
        GetCursorPos(&cursor);
        pointerMovedWhileCarried(ScreenPoint{cursor.x, cursor.y}, true);
      }
      return 0;
    case WM_LBUTTONUP:
      if (carriedFrom()) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      carryEnded();
      return 0;
    case WM_GETDPISCALEDSIZE: {
      // The size the window will take on the monitor it is moving to (lowered to fit its
      // work area), not the old size scaled: the system places the window by it.
      auto* size = reinterpret_cast<SIZE*>(lParam);
      *size = sizeAt(dpiFor(static_cast<int>(wParam)));
      return TRUE;
    }
    case WM_DPICHANGED:
      takeNewMonitorsScale(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

bool Win32HostWindow::ours(HWND window) const {
  return window == window_ || (window != nullptr && IsChild(window_, window));
}

// Esc alone, wherever the keyboard focus is in the window, is a close request; Tab, Space and
// Enter work the controls as in a dialog.
bool Win32HostWindow::filter(MSG& message) {
  if (about_.takeMessage(message)) return true;
  if (window_ == nullptr || destroying() || !ours(message.hwnd)) return false;
  // F10 comes as a system key; Shift+F10 and the Menu key open the context menu.
  if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
    KeyStroke key;
    switch (message.wParam) {
      case VK_ESCAPE:
        if (message.message == WM_KEYDOWN) key.key = KeyStroke::Key::escape;
        break;
      case VK_APPS:
        key.key = KeyStroke::Key::menu;
        break;
      case VK_F10:
        key.key = KeyStroke::Key::f10;
        break;
      default:
        break;
    }
    key.shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    key.control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    key.alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    if (keyPressed(key)) return true;
    if (key.key == KeyStroke::Key::escape) return false;  // with a modifier: no dialog's Cancel
  }
  if (message.message == WM_KEYDOWN || message.message == WM_KEYUP || message.message == WM_CHAR)
    return IsDialogMessageW(window_, &message) != 0;
  return false;
}

// The window follows the pointer itself rather than through the system's move loop, which
// would hold the scene still until the button is let go.
std::optional<ScreenPoint> Win32HostWindow::pressBeingHandled() const {
  if ((GetKeyState(VK_LBUTTON) & 0x8000) == 0) return std::nullopt;
  const DWORD at = GetMessagePos();
  return ScreenPoint{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
}

void Win32HostWindow::carryArmed() {
  RECT rect{};
  GetWindowRect(window_, &rect);
  carriedWindowPlace_ = POINT{rect.left, rect.top};
  SetCapture(window_);
}

bool Win32HostWindow::pastDragThreshold(ScreenPoint from, ScreenPoint to) const {
  return std::abs(to.x - from.x) >= GetSystemMetrics(SM_CXDRAG) ||
         std::abs(to.y - from.y) >= GetSystemMetrics(SM_CYDRAG);
}

bool Win32HostWindow::carryTo(ScreenPoint from, ScreenPoint to) {
  SetWindowPos(window_, nullptr, carriedWindowPlace_.x + to.x - from.x,
               carriedWindowPlace_.y + to.y - from.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

}  // namespace

bool HostWindow::load(const WindowTemplate& layout, WindowEvents events,
                      std::unique_ptr<HostWindow>& loaded) {
  return HostWindowCore::load(std::move(events), loaded, [&layout](WindowEvents handlers) {
    return std::make_unique<Win32HostWindow>(layout, std::move(handlers));
  });
}

}  // namespace tibbo::platform
