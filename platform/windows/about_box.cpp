/*
 * Builds and shows the modeless About dialog on Windows. show creates an empty dialog from an
 * in-memory template and passes an Opening as its creation parameter. On WM_INITDIALOG, procedure
 * stores the AboutBox in the dialog's user data, records the window in box_, and lets layOut make
 * the fonts, labels and button at the given DPI. Closing destroys the window; WM_DESTROY clears
 * box_ and WM_NCDESTROY frees the fonts, so a later show builds the box afresh. While the box is
 * open, takeMessage passes its keyboard messages through IsDialogMessageW.
 */
#include "platform/windows/about_box.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "common/dpi_scale.h"
#include "platform/windows/wide_text.h"

namespace tibbo::platform {
namespace {

// Template pixels.
constexpr int margin = 16;
constexpr int textWidth = 280;
constexpr int gap = 6;
constexpr int buttonWidth = 88, buttonHeight = 26;
constexpr int namePixels = 20, textPixels = 12;

// Lives on show's stack; WM_INITDIALOG arrives inside CreateDialogIndirectParamW, so its pointers
// are read while they are still valid.
struct Opening {
  AboutBox* box;
  const AboutNote* note;
  int dpi;
};

HFONT makeFont(int pixels, int weight, int dpi) {
  // A negative height asks GDI for that character height rather than cell height, scaled from
  // template pixels to the DPI.
  return CreateFontW(-scaledPixels(pixels, dpi), 0, 0, 0, weight, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, L"Microsoft YaHei");
}

// The height `text` takes, wrapped at `width` screen pixels in `font`.
int wrappedHeight(HWND box, HFONT font, const std::wstring& text, int width) {
  HDC dc = GetDC(box);
  HGDIOBJ old = SelectObject(dc, font);
  RECT area{0, 0, width, 0};
  // DT_CALCRECT measures without drawing; empty text is measured as a space so that an empty line
  // still takes one line's height.
  DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &area,
            DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(box, dc);
  return area.bottom - area.top;
}

}  // namespace

AboutBox::~AboutBox() {
  // Destroying the window runs WM_DESTROY and WM_NCDESTROY, which clear box_ and may already free
  // the fonts; dropFonts then finds nothing left to free.
  if (box_ != nullptr) DestroyWindow(box_);
  dropFonts();
}

void AboutBox::dropFonts() {
  if (nameFont_ != nullptr) DeleteObject(nameFont_);
  if (textFont_ != nullptr) DeleteObject(textFont_);
  // Cleared so that later calls do not delete the same fonts twice.
  nameFont_ = textFont_ = nullptr;
}

void AboutBox::show(HWND owner, const AboutNote& note, int dpi) {
  // An open box is only brought forward; the new note and dpi are not applied to it.
  if (box_ != nullptr) {
    ShowWindow(box_, SW_SHOWNORMAL);
    BringWindowToTop(box_);
    SetForegroundWindow(box_);
    return;
  }
  // An empty dialog of the system's class; its controls are made as it opens.
  std::array<DWORD, 8> words{};  // a DLGTEMPLATE with no menu, class, title or items
  DLGTEMPLATE head{};
  head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  // The three WORDs that follow the header, for menu, class and title, must fit as well; the
  // array's zeros supply them, and DWORD storage keeps the template aligned.
  static_assert(sizeof head + 3 * sizeof(WORD) <= sizeof words);
  std::memcpy(words.data(), &head, sizeof head);
  Opening opening{this, &note, dpi};
  CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                             reinterpret_cast<const DLGTEMPLATE*>(words.data()), owner, procedure,
                             reinterpret_cast<LPARAM>(&opening));
  // box_ is set only by WM_INITDIALOG, so it is still null when the dialog could not be created.
  if (box_ == nullptr) return;
  ShowWindow(box_, SW_SHOW);
  SetForegroundWindow(box_);
}

bool AboutBox::takeMessage(MSG& message) {
  // Messages for other windows pass on untouched; IsChild covers the box's own labels and button.
  if (box_ == nullptr || (message.hwnd != box_ && !IsChild(box_, message.hwnd))) return false;
  return IsDialogMessageW(box_, &message) != 0;
}

// The name large, then each line centred and wrapped, then the button; the box centred on
// its owner, inside the work area.
void AboutBox::layOut(const AboutNote& note, int dpi) {
  SetWindowTextW(box_, wideText(note.title).c_str());
  dropFonts();
  nameFont_ = makeFont(namePixels, FW_BOLD, dpi);
  textFont_ = makeFont(textPixels, FW_NORMAL, dpi);
  const int width = scaledPixels(textWidth, dpi);
  const int left = scaledPixels(margin, dpi);
  int top = scaledPixels(margin, dpi);
  const std::array<const std::string*, 5> lines{&note.name, &note.version, &note.summary,
                                                &note.licence, &note.identification};
  for (const std::string* line : lines) {
    const std::wstring text = wideText(*line);
    // The name uses the large bold font and every other line the normal one.
    HFONT font = line == &note.name ? nameFont_ : textFont_;
    const int height = wrappedHeight(box_, font, text, width);
    HWND label = CreateWindowExW(0, L"STATIC", text.c_str(),
                                 WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX, left, top, width,
                                 height, box_, nullptr, GetModuleHandleW(nullptr), nullptr);
    // No redraw is asked for because the box is not shown yet; the controls do not own the fonts,
    // which stay alive until WM_NCDESTROY.
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    top += height + scaledPixels(gap, dpi);
  }
  top += scaledPixels(gap, dpi);
  const int buttonW = scaledPixels(buttonWidth, dpi), buttonH = scaledPixels(buttonHeight, dpi);
  // With the IDOK id, a click sends WM_COMMAND IDOK; as the default button it is also pressed by
  // Enter.
  HWND button = CreateWindowExW(0, L"BUTTON", wideText(note.closeCaption).c_str(),
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                left + (width - buttonW) / 2, top, buttonW, buttonH, box_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)),
                                GetModuleHandleW(nullptr), nullptr);
  SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(textFont_), FALSE);
  top += buttonH + scaledPixels(margin, dpi);

  RECT outer{0, 0, width + 2 * left, top};
  // Grows the client size to the whole window's size for the box's caption and frame.
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(box_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(box_, GWL_EXSTYLE)));
  const int boxWidth = outer.right - outer.left, boxHeight = outer.bottom - outer.top;
  RECT ownerRect{};
  GetWindowRect(GetWindow(box_, GW_OWNER), &ownerRect);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromRect(&ownerRect, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& area = monitor.rcWork;
  const auto within = [](long centred, long low, long high) {
    return static_cast<int>(std::max(low, std::min(centred, high)));
  };
  // Centred on the owner, then clamped into the work area; with the work area from 0 to 1920, a
  // 400-wide box centred at 1700 moves to 1520. The max keeps the low edge when the box is wider
  // than the area.
  const int x = within((ownerRect.left + ownerRect.right - boxWidth) / 2, area.left,
                       std::max(area.left, area.right - boxWidth));
  const int y = within((ownerRect.top + ownerRect.bottom - boxHeight) / 2, area.top,
                       std::max(area.top, area.bottom - boxHeight));
  SetWindowPos(box_, nullptr, x, y, boxWidth, boxHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK AboutBox::procedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  // Zero until WM_INITDIALOG stores it, so messages that arrive earlier see null.
  auto* self = reinterpret_cast<AboutBox*>(GetWindowLongPtrW(box, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      const auto* opening = reinterpret_cast<const Opening*>(lParam);
      self = opening->box;
      SetWindowLongPtrW(box, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
      self->box_ = box;
      self->layOut(*opening->note, opening->dpi);
      return TRUE;  // the focus on the button, the one control that takes it
    }
    case WM_COMMAND:
      // Esc arrives as IDCANCEL through IsDialogMessageW; both IDs close the box.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        // A modeless dialog is destroyed, not ended with EndDialog.
        DestroyWindow(box);
        return TRUE;
      }
      break;
    case WM_CLOSE:
      DestroyWindow(box);
      return TRUE;
    case WM_DESTROY:
      if (self != nullptr) {
        self->box_ = nullptr;
        // The fonts go once the controls that use them are gone (WM_NCDESTROY).
      }
      break;
    case WM_NCDESTROY:
      // Runs once WM_DESTROY has cleared box_, after the child controls using the fonts are
      // already gone.
      if (self != nullptr && self->box_ == nullptr) self->dropFonts();
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace tibbo::platform
