#include "skin/windows/window_dressing.h"

#include <commctrl.h>
#include <dwmapi.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "common/dpi_scale.h"

namespace tibbo::skin {
namespace {

// Subclass ids: one per kind of window the engine dresses.
constexpr UINT_PTR windowSubclass = 1, buttonSubclass = 2, textSubclass = 3, edgeSubclass = 4;

std::shared_ptr<const Dressing> current;
bool glass = false;
// The glass shows the system's backdrop: it is on, and the system took the backdrop for the
// windows (or a test says so); otherwise the engine paints it frosted.
bool seeThrough = false;
std::optional<GlassLook> forcedLook;  // a test's choice, in place of the system's answer
HHOOK creationHook = nullptr;
std::set<HWND> dressedWindows;  // top-level windows
std::set<HWND> drawnControls;   // buttons and texts the engine draws
std::set<HWND> pointedButtons;  // buttons the pointer is over
// Whether a key has been pressed in a dressed window: the focus ring shows from then on, as
// browsers and GTK show it, not for a focus that only a click or the start gave.
bool keyboardUsed = false;

// --- the system's calls that not every Windows has ------------------------------------------

// The scale the window's program took (common/dpi_scale.h), which may be below the monitor's
// where the window would not fit the screen at the monitor's; else the monitor's own.
int windowDpi(HWND window) {
  HWND topLevel = GetAncestor(window, GA_ROOT);
  const auto taken = reinterpret_cast<INT_PTR>(
      GetPropW(topLevel != nullptr ? topLevel : window, tibbo::windowDpiProperty));
  if (taken >= tibbo::baseDpi && taken <= 16 * tibbo::baseDpi) return static_cast<int>(taken);
  using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowCall>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  UINT dpi = getDpiForWindow != nullptr ? getDpiForWindow(window) : 0;
  if (dpi == 0) {
    HDC screen = GetDC(nullptr);
    dpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
  }
  return std::max(tibbo::baseDpi, static_cast<int>(dpi));
}

int scaled(int templatePixels, int dpi) { return tibbo::scaledPixels(templatePixels, dpi); }

// The desktop window manager's calls, bound by name from the system folder only: Wine's are
// stubs, and older systems lack some.
struct WindowManager {
  using IsEnabled = HRESULT(WINAPI*)(BOOL*);
  using SetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
  using ExtendFrame = HRESULT(WINAPI*)(HWND, const MARGINS*);
  IsEnabled isEnabled = nullptr;
  SetAttribute setAttribute = nullptr;
  ExtendFrame extendFrame = nullptr;
  WindowManager() {
    HMODULE dwm = LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (dwm == nullptr) return;
    isEnabled = reinterpret_cast<IsEnabled>(
        reinterpret_cast<void*>(GetProcAddress(dwm, "DwmIsCompositionEnabled")));
    setAttribute = reinterpret_cast<SetAttribute>(
        reinterpret_cast<void*>(GetProcAddress(dwm, "DwmSetWindowAttribute")));
    extendFrame = reinterpret_cast<ExtendFrame>(
        reinterpret_cast<void*>(GetProcAddress(dwm, "DwmExtendFrameIntoClientArea")));
  }
  bool composites() const {
    BOOL enabled = FALSE;
    return isEnabled != nullptr && setAttribute != nullptr && extendFrame != nullptr &&
           SUCCEEDED(isEnabled(&enabled)) && enabled;
  }
};

const WindowManager& windowManager() {
  static const WindowManager dwm;
  return dwm;
}

// The system's backdrop material (Windows 11 22H2 and later): the attribute and the
// transient window's kind, a blurred, tinted view of what lies behind. Older systems refuse
// the attribute. (Blur behind a window, DwmEnableBlurBehindWindow, has not blurred since
// Windows 8: it only lets the desktop show through clear.)
constexpr DWORD systemBackdropAttribute = 38;  // DWMWA_SYSTEMBACKDROP_TYPE
constexpr int backdropNone = 1, transientWindowBackdrop = 3;

// --- what kind of window ---------------------------------------------------------------------

std::wstring className(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

bool isClass(HWND window, const wchar_t* name) {
  return lstrcmpiW(className(window).c_str(), name) == 0;
}

bool isPushButton(HWND window, LONG_PTR style) {
  const LONG_PTR type = style & BS_TYPEMASK;
  return isClass(window, L"Button") &&
         (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW);
}

bool isPlainText(HWND window, LONG_PTR style) {
  const LONG_PTR type = style & SS_TYPEMASK;
  return isClass(window, L"Static") &&
         (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_LEFTNOWORDWRAP ||
          type == SS_SIMPLE || type == SS_OWNERDRAW);
}

// The system's own controls keep their look; anything else is a drawing area.
bool isDrawingArea(HWND window) {
  for (const wchar_t* control : {L"Button", L"Static", L"Edit", L"ListBox", L"ComboBox",
                                 L"ScrollBar", L"ComboLBox", L"RichEdit20W", L"RichEdit50W"})
    if (isClass(window, control)) return false;
  return className(window).rfind(L"msctls_", 0) != 0 && className(window).rfind(L"Sys", 0) != 0;
}

// --- painting --------------------------------------------------------------------------------

COLORREF opaque(const LookColour& colour, COLORREF under) {
  const auto mix = [&](int over, int below) {
    return static_cast<BYTE>(over * colour.alpha + below * (1.0 - colour.alpha) + 0.5);
  };
  return RGB(mix(colour.rgb.r, GetRValue(under)), mix(colour.rgb.g, GetGValue(under)),
             mix(colour.rgb.b, GetBValue(under)));
}

COLORREF opaque(const LookColour& colour) { return RGB(colour.rgb.r, colour.rgb.g, colour.rgb.b); }

// A 32-bit picture the size of what is painted, put on the screen in one step: nothing is
// seen half drawn.
class BackBuffer {
 public:
  BackBuffer(HDC target, int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = std::max(width, 1);
    info.bmiHeader.biHeight = -std::max(height, 1);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(target);
    bitmap_ = CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (dc_ != nullptr && bitmap_ != nullptr) old_ = SelectObject(dc_, bitmap_);
  }
  ~BackBuffer() {
    if (old_ != nullptr) SelectObject(dc_, old_);
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    if (dc_ != nullptr) DeleteDC(dc_);
  }
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;

  bool ready() const { return old_ != nullptr; }
  HDC dc() const { return dc_; }
  // Every pixel one colour, premultiplied with its alpha.
  void fill(const LookColour& colour, bool withAlpha) {
    GdiFlush();
    const double alpha = withAlpha ? colour.alpha : 1.0;
    const auto channel = [&](int value) { return static_cast<std::uint32_t>(value * alpha + 0.5); };
    const std::uint32_t pixel = channel(255) << 24 | channel(colour.rgb.r) << 16 |
                                channel(colour.rgb.g) << 8 | channel(colour.rgb.b);
    std::fill_n(static_cast<std::uint32_t*>(bits_),
                static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), pixel);
  }
  std::uint32_t* pixels() const { return static_cast<std::uint32_t*>(bits_); }
  int width() const { return width_; }
  int height() const { return height_; }
  void show(HDC target, int left, int top) const {
    BitBlt(target, left, top, width_, height_, dc_, 0, 0, SRCCOPY);
  }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

// The top-level window's background as it shows through at (left, top) of its client area,
// painted into `buffer` from its corner.
void paintBackground(BackBuffer& buffer, HWND window, int left, int top) {
  const Dressing& dressing = *current;
  const WindowLook& look = dressing.look;
  buffer.fill(seeThrough ? look.clearGlassColour : look.windowColour, seeThrough);
  const std::string& name = seeThrough ? look.clearGlassPicture
                            : glass    ? look.glassPicture
                                       : look.panelPicture;
  const SkinBitmap* panel = dressing.picture(name);
  if (panel == nullptr) return;
  RECT client{};
  GetClientRect(window, &client);
  const int dpi = windowDpi(window);
  // At its own size, on the bottom left corner.
  panel->draw(buffer.dc(), -left, client.bottom - scaled(panel->height(), dpi) - top,
              scaled(panel->width(), dpi), scaled(panel->height(), dpi));
}

struct TextStyle {
  COLORREF colour;
  std::optional<TextShadow> shadow;
};

// Text drawn with GDI's own colour and smoothing, over opaque pixels.
void drawPlainText(HDC dc, const std::wstring& text, RECT box, UINT format, COLORREF colour) {
  SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
}

// Text over pixels that may be see-through. GDI writes alpha 0 wherever it draws text, which
// the window manager shows as a hole in the glass; so the text is drawn white on black into a
// mask first (its coverage, channel by channel) and laid over the buffer with full alpha
// where the glyph covers the pixel whole.
void drawTextOver(BackBuffer& buffer, const std::wstring& text, RECT box, UINT format,
                  COLORREF colour) {
  BackBuffer mask(buffer.dc(), buffer.width(), buffer.height());
  if (!mask.ready()) return;
  mask.fill({{0, 0, 0}, 1.0}, false);
  SelectObject(mask.dc(), GetCurrentObject(buffer.dc(), OBJ_FONT));
  SetBkMode(mask.dc(), TRANSPARENT);
  drawPlainText(mask.dc(), text, box, format, RGB(255, 255, 255));
  GdiFlush();
  const std::uint32_t over[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
  const std::size_t count =
      static_cast<std::size_t>(buffer.width()) * static_cast<std::size_t>(buffer.height());
  std::uint32_t* out = buffer.pixels();
  const std::uint32_t* covered = mask.pixels();
  for (std::size_t i = 0; i < count; ++i) {
    if ((covered[i] & 0xffffff) == 0) continue;
    std::uint32_t pixel = 0, most = 0;
    for (int channel = 0; channel < 3; ++channel) {
      const int shift = 8 * channel;
      const std::uint32_t share = (covered[i] >> shift) & 0xff;
      const std::uint32_t under = (out[i] >> shift) & 0xff;  // premultiplied
      pixel |= ((over[channel] * share + under * (255 - share) + 127) / 255) << shift;
      most = std::max(most, share);
    }
    const std::uint32_t alpha = out[i] >> 24;
    out[i] = pixel | ((255 * most + alpha * (255 - most) + 127) / 255) << 24;
  }
}

void drawText(BackBuffer& buffer, const std::wstring& text, RECT box, UINT format,
              const TextStyle& style, int dpi) {
  HDC dc = buffer.dc();
  SetBkMode(dc, TRANSPARENT);
  const auto draw = [&](RECT where, COLORREF colour) {
    if (seeThrough)
      drawTextOver(buffer, text, where, format, colour);
    else
      drawPlainText(dc, text, where, format, colour);
  };
  if (style.shadow) {
    const COLORREF under = GetPixel(dc, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
    RECT shadowBox = box;
    OffsetRect(&shadowBox, 0, scaled(style.shadow->down, dpi));
    draw(shadowBox, opaque(style.shadow->colour, under == CLR_INVALID ? style.colour : under));
  }
  draw(box, style.colour);
}

// The ring is drawn as a mask first, then blended pixel by pixel: GDI's pens have no alpha.
void drawFocusRing(BackBuffer& buffer, const WindowLook& look, int dpi) {
  BackBuffer mask(buffer.dc(), buffer.width(), buffer.height());
  if (!mask.ready()) return;
  mask.fill({{0, 0, 0}, 1.0}, false);
  HPEN pen = CreatePen(PS_INSIDEFRAME, scaled(look.focusWidth, dpi), RGB(255, 255, 255));
  HGDIOBJ oldPen = SelectObject(mask.dc(), pen);
  HGDIOBJ oldBrush = SelectObject(mask.dc(), GetStockObject(NULL_BRUSH));
  const int inset = scaled(look.focusInset, dpi), round = scaled(2 * look.focusRadius, dpi);
  RoundRect(mask.dc(), inset, inset, buffer.width() - inset, buffer.height() - inset, round, round);
  SelectObject(mask.dc(), oldBrush);
  SelectObject(mask.dc(), oldPen);
  DeleteObject(pen);
  GdiFlush();
  const LookColour& ring = look.focusColour;
  const std::size_t count =
      static_cast<std::size_t>(buffer.width()) * static_cast<std::size_t>(buffer.height());
  std::uint32_t* out = buffer.pixels();
  const std::uint32_t* marked = mask.pixels();
  const auto mix = [&](std::uint32_t pixel, int shift, int over) {
    const int under = static_cast<int>((pixel >> shift) & 0xff);
    return static_cast<std::uint32_t>(over * ring.alpha + under * (1.0 - ring.alpha) + 0.5)
           << shift;
  };
  for (std::size_t i = 0; i < count; ++i)
    if ((marked[i] & 0xffffff) != 0)
      out[i] = (out[i] & 0xff000000) | mix(out[i], 16, ring.rgb.r) | mix(out[i], 8, ring.rgb.g) |
               mix(out[i], 0, ring.rgb.b);
}

std::wstring windowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void drawControl(HWND parent, const DRAWITEMSTRUCT& item) {
  const WindowLook& look = current->look;
  const int width = item.rcItem.right - item.rcItem.left;
  const int height = item.rcItem.bottom - item.rcItem.top;
  BackBuffer buffer(item.hDC, width, height);
  if (!buffer.ready()) return;
  POINT corner{item.rcItem.left, item.rcItem.top};
  MapWindowPoints(item.hwndItem, parent, &corner, 1);
  paintBackground(buffer, parent, corner.x, corner.y);
  const int dpi = windowDpi(parent);
  HDC dc = buffer.dc();
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
  const std::wstring text = windowText(item.hwndItem);

  if (item.CtlType == ODT_STATIC) {
    // The window has the last word on its text's colour, as for a plain static control: a
    // window that leaves it to the system gets the skin's.
    SetTextColor(dc, opaque(look.labelText));
    SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(item.hwndItem));
    const COLORREF textColour = GetTextColor(dc);
    HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
    RECT box{scaled(look.labelPaddingLeft, dpi), 0, width, height};
    drawText(buffer, text, box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT,
             {textColour, look.labelShadow}, dpi);
    if (oldFont != nullptr) SelectObject(dc, oldFont);
    buffer.show(item.hDC, item.rcItem.left, item.rcItem.top);
    return;
  }

  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool pointed = pointedButtons.count(item.hwndItem) != 0;
  const std::string& pictureName = pressed   ? look.pressedPicture
                                   : pointed ? look.hoverPicture
                                             : look.buttonPicture;
  if (const SkinBitmap* picture = current->picture(pictureName))
    picture->draw(dc, 0, 0, width, height);

  // The text in bold, above the picture's shadow, lower while pressed.
  LOGFONTW bold{};
  HFONT boldFont = nullptr;
  if (font != nullptr && GetObjectW(font, sizeof bold, &bold) == sizeof bold) {
    bold.lfWeight = FW_BOLD;
    boldFont = CreateFontIndirectW(&bold);
  }
  HGDIOBJ oldFont = boldFont != nullptr ? SelectObject(dc, boldFont) : nullptr;
  RECT box{0, scaled(pressed ? look.pressedPaddingTop : look.buttonPaddingTop, dpi), width,
           height - scaled(pressed ? look.pressedPaddingBottom : look.buttonPaddingBottom, dpi)};
  drawText(buffer, text, box, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX,
           {opaque(look.buttonText), look.buttonShadow}, dpi);
  if (oldFont != nullptr) SelectObject(dc, oldFont);
  if (boldFont != nullptr) DeleteObject(boldFont);

  // The keyboard focus: a thin ring inside the rim, once the keyboard has been used.
  if ((item.itemState & ODS_FOCUS) != 0 && keyboardUsed) drawFocusRing(buffer, look, dpi);
  buffer.show(item.hDC, item.rcItem.left, item.rcItem.top);
}

// The sunken edge over a drawing area, after it has painted itself into `dc`. Over glass
// that shows the backdrop each strip is a picture of full alpha: GDI's brushes write alpha 0,
// a hole in the glass.
void drawEdge(HWND window, HDC dc) {
  const WindowLook& look = current->look;
  RECT client{};
  GetClientRect(window, &client);
  const int side = scaled(1, windowDpi(window));
  const auto strip = [&](const LookColour& colour, RECT box) {
    if (seeThrough) {
      BackBuffer picture(dc, box.right - box.left, box.bottom - box.top);
      if (!picture.ready()) return;
      picture.fill({colour.rgb, 1.0}, false);
      picture.show(dc, box.left, box.top);
      return;
    }
    HBRUSH brush = CreateSolidBrush(opaque(colour));
    FillRect(dc, &box, brush);
    DeleteObject(brush);
  };
  strip(look.edgeTop, {0, 0, client.right, side});
  strip(look.edgeLeft, {0, 0, side, client.bottom});
  strip(look.edgeBottom, {0, client.bottom - side, client.right, client.bottom});
  strip(look.edgeRight, {client.right - side, 0, client.right, client.bottom});
}

void drawEdge(HWND window) {
  HDC dc = GetDC(window);
  if (dc == nullptr) return;
  drawEdge(window, dc);
  ReleaseDC(window, dc);
}

void redraw(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// The band under the window's drawing areas (the stage): the part of the client area where
// the window's own background shows, and so the glass. The whole client area when it has no
// drawing area.
int bandHeight(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  int lowest = -1;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (!isDrawingArea(child) || !IsWindowVisible(child)) continue;
    RECT box{};
    GetWindowRect(child, &box);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&box), 2);
    lowest = std::max(lowest, static_cast<int>(box.bottom));
  }
  return lowest < 0 ? -1 : std::max(0, static_cast<int>(client.bottom) - lowest);
}

// Asks the window manager for the backdrop behind the band while the glass is on (and for
// none once it is off). True when it took it; then the band's pixels are blended over it by
// their alpha, and elsewhere the window stays opaque.
bool applyGlass(HWND window) {
  const WindowManager& dwm = windowManager();
  if (!dwm.composites()) return false;
  const int kind = glass ? transientWindowBackdrop : backdropNone;
  if (FAILED(dwm.setAttribute(window, systemBackdropAttribute, &kind, sizeof kind))) return false;
  const int band = glass ? bandHeight(window) : 0;
  const MARGINS margins = band < 0 ? MARGINS{-1, -1, -1, -1} : MARGINS{0, 0, 0, band};
  return SUCCEEDED(dwm.extendFrame(window, &margins)) && glass;
}

// The glass for every dressed window, and how it shows: the backdrop only where the system
// took it for all of them, frosted by the engine otherwise.
void applyGlassEverywhere() {
  bool backdrop = glass;
  for (HWND window : dressedWindows) backdrop = applyGlass(window) && backdrop;
  seeThrough = glass && (forcedLook ? *forcedLook == GlassLook::systemBackdrop : backdrop);
}

// --- the window procedures -------------------------------------------------------------------

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR) {
  switch (message) {
    case WM_ERASEBKGND: {
      if (!current) break;
      RECT client{};
      GetClientRect(window, &client);
      BackBuffer buffer(reinterpret_cast<HDC>(wParam), client.right, client.bottom);
      if (!buffer.ready()) break;
      paintBackground(buffer, window, 0, 0);
      buffer.show(reinterpret_cast<HDC>(wParam), 0, 0);
      return 1;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (current && item != nullptr && drawnControls.count(item->hwndItem) != 0) {
        drawControl(window, *item);
        return TRUE;
      }
      break;
    }
    case WM_DPICHANGED: {
      const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
      if (glass) applyGlass(window);  // the band's height follows the scale
      redraw(window);
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, windowProcedure, windowSubclass);
      dressedWindows.erase(window);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK buttonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR) {
  switch (message) {
    case WM_MOUSEMOVE:
      if (pointedButtons.insert(window).second) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
        InvalidateRect(window, nullptr, FALSE);
      }
      break;
    case WM_MOUSELEAVE:
      if (pointedButtons.erase(window) != 0) InvalidateRect(window, nullptr, FALSE);
      break;
    case WM_ERASEBKGND:
      return 1;          // all of it is drawn with the item
    case WM_GETDLGCODE:  // asked by the dialog keys' handling before it acts on a key
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      const auto* asked = reinterpret_cast<const MSG*>(lParam);
      const bool key =
          message != WM_GETDLGCODE ||
          (asked != nullptr && (asked->message == WM_KEYDOWN || asked->message == WM_SYSKEYDOWN));
      if (key && !keyboardUsed) {
        keyboardUsed = true;
        InvalidateRect(window, nullptr, FALSE);
      }
      break;
    }
    case BM_SETSTYLE:
      // A dialog's default-button dance sets the type again: it stays ours to draw.
      wParam = (wParam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_OWNERDRAW;
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, buttonProcedure, buttonSubclass);
      drawnControls.erase(window);
      pointedButtons.erase(window);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK textProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_SETTEXT: {
      const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, FALSE);
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, textProcedure, textSubclass);
      drawnControls.erase(window);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK edgeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR) {
  switch (message) {
    case WM_PAINT: {
      const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
      if (current) drawEdge(window);
      return result;
    }
    case WM_PRINTCLIENT: {  // painted into another's picture of the window
      const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
      if (current) drawEdge(window, reinterpret_cast<HDC>(wParam));
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, edgeProcedure, edgeSubclass);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

// --- which windows are dressed ---------------------------------------------------------------

void setType(HWND window, LONG_PTR mask, LONG_PTR type) {
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  if ((style & mask) != type) SetWindowLongPtrW(window, GWL_STYLE, (style & ~mask) | type);
}

// A child of a dressed window; `style` is the one it is made with or has.
void dressChild(HWND child, HWND parent, LONG_PTR style) {
  if (dressedWindows.count(parent) == 0) return;
  if (isPushButton(child, style)) {
    if (drawnControls.insert(child).second) {
      setType(child, BS_TYPEMASK, BS_OWNERDRAW);
      SetWindowSubclass(child, buttonProcedure, buttonSubclass, 0);
    }
  } else if (isPlainText(child, style)) {
    if (drawnControls.insert(child).second) {
      setType(child, SS_TYPEMASK, SS_OWNERDRAW);
      SetWindowSubclass(child, textProcedure, textSubclass, 0);
    }
  } else if (isDrawingArea(child)) {
    SetWindowSubclass(child, edgeProcedure, edgeSubclass, 0);
  }
}

bool dressTopLevel(HWND window) {
  // Dialog boxes and popup menus keep the system's look.
  if (isClass(window, L"#32770") || isClass(window, L"#32768")) return false;
  if (dressedWindows.insert(window).second)
    SetWindowSubclass(window, windowProcedure, windowSubclass, 0);
  return true;
}

BOOL CALLBACK dressChildOfEnumerated(HWND child, LPARAM) {
  if (GetParent(child) != nullptr)
    dressChild(child, GetParent(child), GetWindowLongPtrW(child, GWL_STYLE));
  return TRUE;
}

BOOL CALLBACK dressEnumerated(HWND window, LPARAM) {
  if ((GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0 && dressTopLevel(window)) {
    EnumChildWindows(window, dressChildOfEnumerated, 0);
    if (glass) applyGlass(window);
  }
  return TRUE;
}

// Windows made after the skin was attached are dressed as they are made, before their
// first paint.
LRESULT CALLBACK watchCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && current) {
    const HWND window = reinterpret_cast<HWND>(wParam);
    CREATESTRUCTW* made = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
    if ((made->style & WS_CHILD) == 0) {
      dressTopLevel(window);
    } else if (made->hwndParent != nullptr) {
      dressChild(window, made->hwndParent, made->style);
      // The control reads its type from the style it is made with, too.
      if (drawnControls.count(window) != 0)
        made->style = static_cast<LONG>(GetWindowLongPtrW(window, GWL_STYLE));
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void dressWindows(std::shared_ptr<const Dressing> dressing) {
  current = std::move(dressing);
  if (creationHook == nullptr)
    creationHook = SetWindowsHookExW(WH_CBT, watchCreation, nullptr, GetCurrentThreadId());
  EnumThreadWindows(GetCurrentThreadId(), dressEnumerated, 0);
  for (HWND window : dressedWindows) redraw(window);
}

void setGlass(bool on) {
  glass = on;
  applyGlassEverywhere();
  for (HWND window : dressedWindows) redraw(window);
}

void setGlassLook(bool on, std::optional<GlassLook> look) {
  forcedLook = look;
  setGlass(on);
}

}  // namespace tibbo::skin
