#include "platform/windows/stage_pointer.h"

#include <algorithm>

#include "common/dpi_scale.h"
#include "platform/cursor_file.h"

namespace tibbo::platform {
namespace {

bool sameBytes(ByteView a, ByteView b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// A cursor resource is the image's bitmap behind two words that hold its hotspot.
constexpr std::size_t fileHeadBytes = 6 + 16;
constexpr DWORD cursorResourceVersion = 0x00030000;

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
  return reinterpret_cast<HCURSOR>(CreateIconFromResourceEx(
      resource.data(), static_cast<DWORD>(resource.size()), FALSE, cursorResourceVersion,
      scaledPixels(checked->width, dpi_), scaledPixels(checked->height, dpi_), LR_DEFAULTCOLOR));
}

}  // namespace tibbo::platform
