#pragma once
// A picture enlarged by a factor that is not whole, each screen pixel blended from the four
// picture pixels around its centre (linear in both directions): between whole scales a
// pixel cannot stay a square of whole pixels, and copying some rows and columns twice and
// others once would make the cat's lines uneven. The same on every system, unlike the
// systems' own stretching modes.
#include <cstdint>

namespace tibbo::platform {

// 4 bytes a pixel, top row first; each row `stride` bytes apart.
struct PixelPlane {
  std::uint8_t* pixels;
  int width, height, stride;
};

void enlargeLinearly(const PixelPlane& source, const PixelPlane& target);

}  // namespace tibbo::platform
