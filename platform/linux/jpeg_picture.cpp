/*
 * Decodes JPEG bytes into cairo RGB24 image surfaces through a JpegDecoder. The decoder calls back
 * with the image's size, and the callback hands it the rows to write into. The callback reuses the
 * caller's surface when its format and size match, and otherwise makes a new one. The surface is
 * flushed before the decoder writes and marked dirty after, so that cairo sees the new pixels.
 */
#include "platform/linux/jpeg_picture.h"

namespace tibbo::platform {
namespace {

// Cairo's RGB24 is one 32-bit word per pixel, native-endian: B, G, R, X in memory only here.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

bool fits(cairo_surface_t* surface, int width, int height) {
  return surface != nullptr && cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24 &&
         cairo_image_surface_get_width(surface) == width &&
         cairo_image_surface_get_height(surface) == height;
}

}  // namespace

Picture PictureDecoder::decode(ByteView jpeg, Picture reuse) {
  Picture target = std::move(reuse);
  const bool decoded = decoder_.decodeInto(jpeg, [&target](int width, int height) -> PixelRows {
    if (!fits(target.get(), width, height)) {
      target.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
      if (cairo_surface_status(target.get()) != CAIRO_STATUS_SUCCESS) return {};
    }
    cairo_surface_flush(target.get());
    return {cairo_image_surface_get_data(target.get()),
            cairo_image_surface_get_stride(target.get())};
  });
  // On failure the target, whether reused or new, is dropped along with the nullptr returned.
  if (!decoded) return nullptr;
  cairo_surface_mark_dirty(target.get());
  return target;
}

Picture decodeJpegPicture(const std::uint8_t* bytes, std::size_t size) {
  if (bytes == nullptr || size == 0) return nullptr;
  PictureDecoder decoder;
  return decoder.decode(ByteView(bytes, size));
}

}  // namespace tibbo::platform
