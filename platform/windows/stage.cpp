/*
 * Shows a background picture and sprites in a child window, scaled from template pixels to screen
 * pixels at the stage's dpi. Pictures are decoded from JPEG bytes into 32-bit DIB sections
 * (DibPicture), reusing a sprite's last DIB when the size matches. A paint draws into an
 * off-screen bitmap: the sunken edge, then, clipped to the inside, the background or a white fill
 * (unless covered) and each sprite, then one copy to the window. The window procedure finds its
 * stage through GWLP_USERDATA, which is bound at WM_NCCREATE and cleared by the destructor.
 */
#include "platform/windows/stage.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "common/dpi_scale.h"
#include "platform/pointer_position.h"
#include "platform/windows/linear_enlarge.h"

namespace tibbo::platform {
namespace {

constexpr const wchar_t* stageClassName = L"TibboStage";

void registerStageClass(WNDPROC procedure) {
  // Stays false if RegisterClassW fails, so the next stage tries again; once registered, later
  // procedures are not used.
  static bool registered = false;
  if (registered) return;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = nullptr;  // the stage sets its own on WM_SETCURSOR
  windowClass.lpszClassName = stageClassName;
  registered = RegisterClassW(&windowClass) != 0;
}

// Grey on the top and left, white on the bottom and right, `side` screen pixels wide (one
// template pixel: the same on all four sides, as the skin engine paints its edge over it).
void paintSunkenEdge(HDC dc, int width, int height, int side) {
  RECT strip;
  HBRUSH shadow = CreateSolidBrush(RGB(128, 128, 128));
  HBRUSH light = CreateSolidBrush(RGB(255, 255, 255));
  // Grey strips take the top and left; the white ones start `side` in, so the bottom-left and
  // top-right corners stay grey: with width 100 and side 2, the bottom strip spans x 2 to 100.
  strip = {0, 0, width, side};
  FillRect(dc, &strip, shadow);
  strip = {0, 0, side, height};
  FillRect(dc, &strip, shadow);
  strip = {side, height - side, width, height};
  FillRect(dc, &strip, light);
  strip = {width - side, side, width, height};
  FillRect(dc, &strip, light);
  DeleteObject(shadow);
  DeleteObject(light);
}

PixelPlane planeOf(const DibPicture& picture) {
  const PixelRows rows = picture.rows();
  return {rows.first, picture.width(), picture.height(), static_cast<int>(rows.stride)};
}

// Pixel for pixel at 1; at a whole scale each pixel becomes a square of whole pixels, as
// sharp as at 1; between whole scales the picture is enlarged smoothly into `enlarged` (kept
// from paint to paint) and copied from there.
void drawPicture(HDC target, HDC source, const DibPicture& picture, const RECT& onScreen, int dpi,
                 std::unique_ptr<DibPicture>& enlarged) {
  const int width = onScreen.right - onScreen.left, height = onScreen.bottom - onScreen.top;
  const DibPicture* shown = &picture;
  // At 144 dpi, 144 % 96 is 48, so the picture is enlarged smoothly; at 192 it is stretched, each
  // pixel a 2 by 2 square; at 96 sizes match and BitBlt copies it.
  if (dpi % baseDpi != 0) {
    // One buffer serves the background and every sprite, so it is remade whenever the picture
    // drawn has another on-screen size than the last.
    if (!enlarged || enlarged->width() != width || enlarged->height() != height)
      enlarged = DibPicture::make(width, height);
    // If the buffer cannot be made, the picture is stretched instead.
    if (enlarged) {
      // Finishes GDI's pending drawing before the DIB's memory is read and written directly.
      GdiFlush();
      enlargeLinearly(planeOf(picture), planeOf(*enlarged));
      shown = enlarged.get();
    }
  }
  HGDIOBJ old = SelectObject(source, shown->bitmap());
  if (shown->width() == width && shown->height() == height) {
    BitBlt(target, onScreen.left, onScreen.top, width, height, source, 0, 0, SRCCOPY);
  } else {
    SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, onScreen.left, onScreen.top, width, height, source, 0, 0, shown->width(),
               shown->height(), SRCCOPY);
  }
  // Puts the DC's previous bitmap back so `shown` is not left selected.
  SelectObject(source, old);
}

}  // namespace

std::unique_ptr<DibPicture> DibPicture::make(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first, as the decoder writes
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // Callers treat null as a picture that could not be made.
  if (bitmap == nullptr || bits == nullptr) return nullptr;
  return std::unique_ptr<DibPicture>(new DibPicture(bitmap, bits, width, height));
}

DibPicture::~DibPicture() { DeleteObject(bitmap_); }

Win32Stage::Win32Stage(HWND parent, int left, int top, int width, int height, ByteView background,
                       PressHandler onLeftButtonPressed, int dpi)
    : Stage(width, height, std::move(onLeftButtonPressed)),
      left_(left),
      top_(top),
      width_(width),
      height_(height),
      dpi_(std::max(baseDpi, dpi)) {
  // The class must exist before CreateWindowExW names it.
  registerStageClass(procedure);
  // Null if decoding fails; paint then fills the inside white.
  background_ = decodeDib(background);
  pointer_.setScale(dpi_);
  const RECT box = screenBox(left_, top_, left_ + width_, top_ + height_);
  // `this` goes in as the create parameter for the procedure to bind at WM_NCCREATE.
  window_ = CreateWindowExW(0, stageClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                            box.left, box.top, box.right - box.left, box.bottom - box.top, parent,
                            nullptr, GetModuleHandleW(nullptr), this);
}

Win32Stage::~Win32Stage() {
  // Later messages then find no stage and go to DefWindowProcW.
  if (window_ != nullptr && IsWindow(window_)) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

int Win32Stage::screenPixels(int pixels) const { return scaledPixels(pixels, dpi_); }

// Each edge scaled on its own, as the window places its controls.
RECT Win32Stage::screenBox(int left, int top, int right, int bottom) const {
  return RECT{screenPixels(left), screenPixels(top), screenPixels(right), screenPixels(bottom)};
}

// The stage less its edge, in the stage's screen pixels.
RECT Win32Stage::insideBox() const {
  RECT client{};
  GetClientRect(window_, &client);
  // The same width paint gives the sunken edge, as inside.left.
  const int side = screenPixels(edge);
  return RECT{side, side, client.right - side, client.bottom - side};
}

void Win32Stage::setScale(int dpi) {
  // Never below baseDpi, as in the constructor; an unchanged scale does nothing.
  dpi = std::max(baseDpi, dpi);
  if (dpi == dpi_) return;
  dpi_ = dpi;
  pointer_.setScale(dpi_);
  const RECT box = screenBox(left_, top_, left_ + width_, top_ + height_);
  SetWindowPos(window_, nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(window_, nullptr, FALSE);
}

LRESULT CALLBACK Win32Stage::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages that arrive before WM_NCCREATE find no stage and get the default handling.
  if (message == WM_NCCREATE) {
    auto* stage =
        static_cast<Win32Stage*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(stage));
    stage->window_ = window;
  }
  auto* stage = reinterpret_cast<Win32Stage*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (stage == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return stage->handle(message, wParam, lParam);
}

LRESULT Win32Stage::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // everything is painted in WM_PAINT, through the back buffer
    case WM_PAINT: {
      PAINTSTRUCT paintStruct;
      HDC dc = BeginPaint(window_, &paintStruct);
      paint(dc);
      EndPaint(window_, &paintStruct);
      paintEnded();
      return 0;
    }
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(pointer_.cursor());
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
      // Tracking is armed once per entry; WM_MOUSELEAVE clears the flag, so the next move arms it
      // again and reports the entry.
      if (!pointerOver_) {
        pointerOver_ = true;
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
        TrackMouseEvent(&track);
        pointerCrossed(true);
      }
      return 0;
    case WM_MOUSELEAVE:
      pointerOver_ = false;
      pointerCrossed(false);
      return 0;
    case WM_LBUTTONDOWN:
      // Screen pixels back to template pixels at the current dpi.
      leftButtonPressed(templatePixels(GET_X_LPARAM(lParam), dpi_),
                        templatePixels(GET_Y_LPARAM(lParam), dpi_));
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void Win32Stage::paint(HDC target) {
  // Pictures set since the last paint are decoded before they are drawn.
  decodeSetPictures();
  RECT client{};
  GetClientRect(window_, &client);
  const int width = client.right, height = client.bottom;
  HDC buffer = CreateCompatibleDC(target);
  HBITMAP bufferBitmap = CreateCompatibleBitmap(target, width, height);
  HGDIOBJ oldBitmap = SelectObject(buffer, bufferBitmap);
  HDC source = CreateCompatibleDC(target);
  const RECT inside = insideBox();
  paintSunkenEdge(buffer, width, height, inside.left);
  // Keeps the background and sprites off the edge.
  IntersectClipRect(buffer, inside.left, inside.top, inside.right, inside.bottom);
  // When covered, neither the background nor the white fill is drawn; sprites still are.
  const bool covered = backgroundCovered();
  const auto placeOf = [this](int left, int top, const DibPicture& picture) {
    return screenBox(left, top, left + picture.width(), top + picture.height());
  };
  if (background_ && !covered)
    drawPicture(buffer, source, *background_, placeOf(edge, edge, *background_), dpi_, enlarged_);
  else if (!covered)
    FillRect(buffer, &inside, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  paintSprites([&](int left, int top, const StagePicture& shown) {
    const auto& picture = static_cast<const DibPicture&>(shown);
    drawPicture(buffer, source, picture, placeOf(edge + left, edge + top, picture), dpi_,
                enlarged_);
  });
  SelectClipRgn(buffer, nullptr);
  // The whole frame reaches the window in one copy, so no half-drawn state shows.
  BitBlt(target, 0, 0, width, height, buffer, 0, 0, SRCCOPY);
  DeleteDC(source);
  SelectObject(buffer, oldBitmap);
  DeleteObject(bufferBitmap);
  DeleteDC(buffer);
}

std::unique_ptr<DibPicture> Win32Stage::decodeDib(ByteView jpeg,
                                                  std::unique_ptr<DibPicture> reuse) {
  std::unique_ptr<DibPicture> picture = std::move(reuse);
  // The decoder asks for rows at the size it finds; empty rows tell it no picture could be made.
  const bool decoded = decoder_.decodeInto(jpeg, [&picture](int width, int height) -> PixelRows {
    if (!picture || picture->width() != width || picture->height() != height)
      picture = DibPicture::make(width, height);
    return picture ? picture->rows() : PixelRows{};
  });
  // On failure the reused picture is dropped too.
  if (!decoded) return nullptr;
  GdiFlush();
  return picture;
}

// A frame is decoded into the sprite's own last one when it has its size, rather than into a
// new DIB section; a kept one stays as it is.
std::unique_ptr<StagePicture> Win32Stage::decode(ByteView jpeg, std::unique_ptr<StagePicture> reuse,
                                                 bool) {
  // Pictures handed back here are the DibPictures that decode made.
  std::unique_ptr<DibPicture> into(static_cast<DibPicture*>(reuse.release()));
  return decodeDib(jpeg, std::move(into));
}

void Win32Stage::queueInsideRedraw() {
  // Only the inside is redrawn; the edge stays as painted.
  const RECT inside = insideBox();
  InvalidateRect(window_, &inside, FALSE);
}

}  // namespace tibbo::platform
