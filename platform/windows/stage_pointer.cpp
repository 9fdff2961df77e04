#include "platform/windows/stage_pointer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/dpi_scale.h"
#include "platform/cursor_file.h"
#include "platform/windows/linear_enlarge.h"

namespace tibbo::platform {
namespace {

bool sameBytes(ByteView a, ByteView b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// A cursor resource is the image's bitmap behind two words that hold its hotspot.
constexpr std::size_t fileHeadBytes = 6 + 16;
constexpr DWORD cursorResourceVersion = 0x00030000;

// A bitmap's pixels as 32 bits each, top row first.
std::vector<std::uint32_t> pixelsOf(HBITMAP bitmap, int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC screen = GetDC(nullptr);
  const int rows =
      GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (rows != height) pixels.clear();
  return pixels;
}

// A cursor enlarged smoothly to a size between whole multiples of its own, with soft edges:
// its colours and its transparency (the image's alpha, or else its mask) blended from the
// pixels around each new one, with the colours weighted by their opacity, as the system
// blends them onto the screen.
HCURSOR enlargedSmoothly(HCURSOR cursor, int width, int height, int toWidth, int toHeight,
                         int hotspotX, int hotspotY) {
  ICONINFO parts{};
  if (!GetIconInfo(cursor, &parts)) return nullptr;
  std::vector<std::uint32_t> colour, mask;
  if (parts.hbmColor != nullptr) colour = pixelsOf(parts.hbmColor, width, height);
  if (parts.hbmMask != nullptr) mask = pixelsOf(parts.hbmMask, width, height);
  if (parts.hbmColor != nullptr) DeleteObject(parts.hbmColor);
  if (parts.hbmMask != nullptr) DeleteObject(parts.hbmMask);
  if (colour.empty() || mask.empty()) return nullptr;
  const bool hasAlpha =
      std::any_of(colour.begin(), colour.end(), [](std::uint32_t p) { return (p >> 24) != 0; });
  for (std::size_t i = 0; i < colour.size(); ++i) {
    const std::uint32_t alpha = hasAlpha ? colour[i] >> 24 : ((mask[i] & 0xFFFFFF) != 0 ? 0 : 255);
    const auto times = [&](int shift) { return ((colour[i] >> shift & 0xFF) * alpha + 127) / 255; };
    colour[i] = alpha << 24 | times(16) << 16 | times(8) << 8 | times(0);
  }

  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, toWidth, -toHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP enlarged = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (enlarged == nullptr) return nullptr;
  enlargeLinearly({reinterpret_cast<std::uint8_t*>(colour.data()), width, height, 4 * width},
                  {static_cast<std::uint8_t*>(bits), toWidth, toHeight, 4 * toWidth});
  // A cursor's colours are kept unweighted by their opacity.
  auto* out = static_cast<std::uint32_t*>(bits);
  for (std::size_t i = 0; i < static_cast<std::size_t>(toWidth) * toHeight; ++i) {
    const std::uint32_t alpha = out[i] >> 24;
    const auto undone = [&](int shift) {
      return alpha == 0 ? 0
                        : std::min<std::uint32_t>(
                              255, ((out[i] >> shift & 0xFF) * 255 + alpha / 2) / alpha);
    };
    out[i] = alpha << 24 | undone(16) << 16 | undone(8) << 8 | undone(0);
  }
  GdiFlush();
  // Every pixel's own alpha decides: the mask shows the whole picture.
  std::vector<std::uint8_t> maskBits(static_cast<std::size_t>((toWidth + 15) / 16 * 2) * toHeight,
                                     0);
  HBITMAP opaque = CreateBitmap(toWidth, toHeight, 1, 1, maskBits.data());
  ICONINFO made{FALSE, static_cast<DWORD>(hotspotX), static_cast<DWORD>(hotspotY), opaque,
                enlarged};
  HCURSOR result =
      opaque != nullptr ? reinterpret_cast<HCURSOR>(CreateIconIndirect(&made)) : nullptr;
  if (opaque != nullptr) DeleteObject(opaque);
  DeleteObject(enlarged);
  return result;
}

}  // namespace

StagePointer::StagePointer()
    : currentBytes_(intToBytes(data::handPointerNumber)),
      hand_(LoadCursorW(nullptr, IDC_HAND)),
      current_(hand_) {}

StagePointer::~StagePointer() {
  for (const Made& made : made_)
    if (made.cursor != nullptr) DestroyCursor(made.cursor);
}

void StagePointer::setScale(int dpi) {
  dpi = std::max(baseDpi, dpi);
  if (dpi == dpi_) return;
  dpi_ = dpi;
  currentBytes_.clear();  // the next write makes the picture at the new size
}

void StagePointer::set(ByteView pointer, bool over) {
  if (sameBytes(pointer, currentBytes_)) return;
  HCURSOR cursor = nullptr;
  if (sameBytes(pointer, intToBytes(data::handPointerNumber))) {
    cursor = hand_;
  } else {
    const auto found = std::find_if(made_.begin(), made_.end(), [&](const Made& made) {
      return made.dpi == dpi_ && sameBytes(made.bytes, pointer);
    });
    if (found != made_.end()) {
      cursor = found->cursor;
    } else {
      cursor = make(pointer);
      // A caller cycling through endless new pictures cannot grow this without bound.
      if (made_.size() == maxMadePointers) {
        if (made_.front().cursor != nullptr && made_.front().cursor != current_)
          DestroyCursor(made_.front().cursor);
        made_.pop_front();
      }
      made_.push_back({Bytes(pointer.begin(), pointer.end()), dpi_, cursor});
    }
  }
  if (cursor == nullptr) return;  // no usable cursor: the pointer stays as it was
  currentBytes_.assign(pointer.begin(), pointer.end());
  current_ = cursor;
  if (over) SetCursor(current_);
}

HCURSOR StagePointer::make(ByteView pointer) const {
  const std::optional<CheckedCursor> checked = checkCursorFile(pointer);
  if (!checked) return nullptr;
  Bytes resource;
  appendLittleEndian16(resource, static_cast<unsigned>(checked->hotspotX));
  appendLittleEndian16(resource, static_cast<unsigned>(checked->hotspotY));
  resource.insert(resource.end(), checked->singleImageFile.begin() + fileHeadBytes,
                  checked->singleImageFile.end());
  const auto fromResource = [&resource](int width, int height) {
    return reinterpret_cast<HCURSOR>(
        CreateIconFromResourceEx(resource.data(), static_cast<DWORD>(resource.size()), FALSE,
                                 cursorResourceVersion, width, height, LR_DEFAULTCOLOR));
  };
  const int width = scaledPixels(checked->width, dpi_),
            height = scaledPixels(checked->height, dpi_);
  // Pixel for pixel, or each pixel a square of them, by the system; between, smoothly.
  if (dpi_ % baseDpi == 0) return fromResource(width, height);
  HCURSOR own = fromResource(checked->width, checked->height);
  if (own == nullptr) return nullptr;
  HCURSOR enlarged = enlargedSmoothly(own, checked->width, checked->height, width, height,
                                      scaledPixels(checked->hotspotX, dpi_),
                                      scaledPixels(checked->hotspotY, dpi_));
  DestroyCursor(own);
  return enlarged != nullptr ? enlarged : fromResource(width, height);
}

}  // namespace tibbo::platform
