#include "platform/windows/stage.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "platform/event_pump.h"
#include "platform/pointer_position.h"

namespace tibbo::platform {
namespace {

constexpr int edge = 1;  // the sunken edge; the inside starts one pixel in
constexpr const wchar_t* stageClassName = L"TibboStage";

void registerStageClass(WNDPROC procedure) {
  static bool registered = false;
  if (registered) return;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = nullptr;  // the stage sets its own on WM_SETCURSOR
  windowClass.lpszClassName = stageClassName;
  registered = RegisterClassW(&windowClass) != 0;
}

// Grey on the top and left, white on the bottom and right, one template pixel wide.
void paintSunkenEdge(HDC dc, int width, int height, int scale) {
  RECT side;
  HBRUSH shadow = CreateSolidBrush(RGB(128, 128, 128));
  HBRUSH light = CreateSolidBrush(RGB(255, 255, 255));
  side = {0, 0, width * scale, scale};
  FillRect(dc, &side, shadow);
  side = {0, 0, scale, height * scale};
  FillRect(dc, &side, shadow);
  side = {scale, (height - 1) * scale, width * scale, height * scale};
  FillRect(dc, &side, light);
  side = {(width - 1) * scale, scale, width * scale, height * scale};
  FillRect(dc, &side, light);
  DeleteObject(shadow);
  DeleteObject(light);
}

// Whole pixels enlarged to whole pixels: no smoothing at any scale.
void drawPicture(HDC target, HDC source, const DibPicture& picture, int x, int y, int scale) {
  HGDIOBJ old = SelectObject(source, picture.bitmap());
  if (scale == 1) {
    BitBlt(target, x, y, picture.width(), picture.height(), source, 0, 0, SRCCOPY);
  } else {
    SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, x * scale, y * scale, picture.width() * scale, picture.height() * scale,
               source, 0, 0, picture.width(), picture.height(), SRCCOPY);
  }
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
  if (bitmap == nullptr || bits == nullptr) return nullptr;
  return std::unique_ptr<DibPicture>(new DibPicture(bitmap, bits, width, height));
}

DibPicture::~DibPicture() { DeleteObject(bitmap_); }

Stage::Stage(HWND parent, int left, int top, int width, int height, ByteView background,
             PressHandler onLeftButtonPressed, int scale)
    : left_(left),
      top_(top),
      width_(width),
      height_(height),
      scale_(std::max(1, scale)),
      onLeftButtonPressed_(std::move(onLeftButtonPressed)) {
  registerStageClass(procedure);
  background_ = decode(background);
  pointer_.setScale(scale_);
  window_ = CreateWindowExW(0, stageClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                            left_ * scale_, top_ * scale_, width_ * scale_, height_ * scale_,
                            parent, nullptr, GetModuleHandleW(nullptr), this);
}

Stage::~Stage() {
  if (window_ != nullptr && IsWindow(window_)) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

void Stage::setScale(int scale) {
  scale = std::max(1, scale);
  if (scale == scale_) return;
  scale_ = scale;
  pointer_.setScale(scale_);
  SetWindowPos(window_, nullptr, left_ * scale_, top_ * scale_, width_ * scale_, height_ * scale_,
               SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(window_, nullptr, FALSE);
}

LRESULT CALLBACK Stage::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* stage = static_cast<Stage*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(stage));
    stage->window_ = window;
  }
  auto* stage = reinterpret_cast<Stage*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (stage == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return stage->handle(message, wParam, lParam);
}

LRESULT Stage::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // everything is painted in WM_PAINT, through the back buffer
    case WM_PAINT: {
      PAINTSTRUCT paintStruct;
      HDC dc = BeginPaint(window_, &paintStruct);
      paint(dc);
      EndPaint(window_, &paintStruct);
      painted_ = true;
      if (onPainted) onPainted();
      return 0;
    }
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(pointer_.cursor());
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
      if (!pointerOver_) {
        pointerOver_ = true;
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
        TrackMouseEvent(&track);
        if (onPointerCrossed) onPointerCrossed(true);
      }
      return 0;
    case WM_MOUSELEAVE:
      pointerOver_ = false;
      if (onPointerCrossed) onPointerCrossed(false);
      return 0;
    case WM_LBUTTONDOWN:
      if (eventDeliveryEnabled() && onLeftButtonPressed_)
        onLeftButtonPressed_(GET_X_LPARAM(lParam) / scale_ - edge,
                             GET_Y_LPARAM(lParam) / scale_ - edge);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void Stage::paint(HDC target) {
  decodeSetPictures();
  const int width = width_ * scale_, height = height_ * scale_;
  HDC buffer = CreateCompatibleDC(target);
  HBITMAP bufferBitmap = CreateCompatibleBitmap(target, width, height);
  HGDIOBJ oldBitmap = SelectObject(buffer, bufferBitmap);
  HDC source = CreateCompatibleDC(target);
  paintSunkenEdge(buffer, width_, height_, scale_);
  IntersectClipRect(buffer, edge * scale_, edge * scale_, (width_ - edge) * scale_,
                    (height_ - edge) * scale_);
  // Every frame of the cat covers the whole stage: painting the background under it would
  // only be painted over.
  const bool covered = std::any_of(sprites_.begin(), sprites_.end(),
                                   [this](const Sprite& sprite) { return coversInside(sprite); });
  RECT inside{edge * scale_, edge * scale_, (width_ - edge) * scale_, (height_ - edge) * scale_};
  if (background_ && !covered)
    drawPicture(buffer, source, *background_, edge, edge, scale_);
  else if (!covered)
    FillRect(buffer, &inside, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  for (const Sprite& sprite : sprites_)
    if (sprite.shown)
      drawPicture(buffer, source, *sprite.shown->picture, edge + sprite.left, edge + sprite.top,
                  scale_);
  SelectClipRgn(buffer, nullptr);
  BitBlt(target, 0, 0, width, height, buffer, 0, 0, SRCCOPY);
  DeleteDC(source);
  SelectObject(buffer, oldBitmap);
  DeleteObject(bufferBitmap);
  DeleteDC(buffer);
}

std::unique_ptr<DibPicture> Stage::decode(ByteView jpeg, std::unique_ptr<DibPicture> reuse) {
  std::unique_ptr<DibPicture> picture = std::move(reuse);
  const bool decoded = decoder_.decodeInto(jpeg, [&picture](int width, int height) -> PixelRows {
    if (!picture || picture->width() != width || picture->height() != height)
      picture = DibPicture::make(width, height);
    return picture ? picture->rows() : PixelRows{};
  });
  if (!decoded) return nullptr;
  GdiFlush();
  return picture;
}

void Stage::decodeSetPictures() {
  for (Sprite& sprite : sprites_) {
    if (sprite.undecoded.empty()) continue;
    const std::string keepAs = std::exchange(sprite.keepAs, {});
    const auto found = std::find_if(kept_.begin(), kept_.end(),
                                    [&](const auto& kept) { return kept->name == keepAs; });
    if (!keepAs.empty() && found != kept_.end()) {
      sprite.shown = *found;
    } else {
      std::unique_ptr<DibPicture> picture =
          decode(sprite.undecoded, std::move(sprite.decodeTarget));
      if (picture) {
        auto shown = std::make_shared<ShownPicture>();
        shown->name = keepAs;
        shown->picture = std::move(picture);
        sprite.shown = shown;
        if (!keepAs.empty()) {
          kept_.push_back(shown);
          if (kept_.size() > maxKeptPictures) kept_.pop_front();
        }
      }
    }
    // A pet at rest shows a kept picture and holds no frame of its own.
    if (sprite.shown && !sprite.shown->name.empty()) sprite.decodeTarget.reset();
    sprite.undecoded.clear();
  }
}

bool Stage::coversInside(const Sprite& sprite) const {
  if (!sprite.shown) return false;
  const DibPicture& picture = *sprite.shown->picture;
  return sprite.left <= 0 && sprite.top <= 0 &&
         sprite.left + picture.width() >= width_ - 2 * edge &&
         sprite.top + picture.height() >= height_ - 2 * edge;
}

void Stage::invalidateInside() {
  RECT inside{edge * scale_, edge * scale_, (width_ - edge) * scale_, (height_ - edge) * scale_};
  InvalidateRect(window_, &inside, FALSE);
}

int Stage::createSprite(int left, int top) {
  Sprite added;
  added.left = left;
  added.top = top;
  sprites_.push_back(std::move(added));
  return static_cast<int>(sprites_.size());
}

void Stage::setSpritePicture(int sprite, Bytes picture, std::string keepAs) {
  if (sprite < 1 || sprite > static_cast<int>(sprites_.size())) return;
  Sprite& target = sprites_[static_cast<std::size_t>(sprite - 1)];
  // A frame that is not kept by name is the sprite's own: the next frame may reuse it.
  if (target.shown && target.shown->name.empty() && target.shown.use_count() == 1)
    target.decodeTarget = std::move(target.shown->picture);
  target.shown = nullptr;
  target.undecoded = std::move(picture);
  target.keepAs = std::move(keepAs);
  invalidateInside();
}

}  // namespace tibbo::platform
