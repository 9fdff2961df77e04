// A cursor file's way to the pointer: its first image read, then prepared for screens of
// scale 1 and 2 within the 128 pixels a display takes.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/linux/cursor_picture.h"

namespace {

constexpr int maxDeviceSide = 128;

// What readCursorFile and cursorForScale promise of any picture they give.
void checkPicture(const tibbo::platform::CursorPicture& cursor, int maxSide) {
  cairo_surface_t* image = cursor.image.get();
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS ||
      cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32)
    std::abort();
  double scaleX = 1, scaleY = 1;
  cairo_surface_get_device_scale(image, &scaleX, &scaleY);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  if (width < 1 || height < 1 || width > maxSide || height > maxSide) std::abort();
  // The hotspot is in unscaled units, and the X server refuses one outside the picture.
  if (cursor.hotspotX < 0 || cursor.hotspotY < 0 || cursor.hotspotX * scaleX >= width ||
      cursor.hotspotY * scaleY >= height)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tibbo::platform::CursorPicture cursor = tibbo::platform::readCursorFile({data, size});
  if (!cursor) return 0;
  checkPicture(cursor, tibbo::platform::maxCursorSide);
  for (const int scale : {1, 2}) {
    const tibbo::platform::CursorPicture shown =
        tibbo::platform::cursorForScale(cursor, scale, maxDeviceSide);
    if (shown) checkPicture(shown, maxDeviceSide);
  }
  return 0;
}
