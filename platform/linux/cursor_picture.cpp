/*
 * Decodes a cursor file's first image through gdk-pixbuf's ICO loader into a cairo surface, then
 * crops and enlarges that surface for a screen scale. readCursorFile checks the file with
 * checkCursorFile, decodes the single-image file it yields with decodeWithLoader, and converts the
 * pixels with toSurface. cursorForScale works only on that surface and the hotspot.
 */
#include "platform/linux/cursor_picture.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstdint>

#include "platform/cursor_file.h"

namespace tibbo::platform {
namespace {

GdkPixbuf* decodeWithLoader(const Bytes& file) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("ico", nullptr);
  if (loader == nullptr) return nullptr;
  GdkPixbuf* pixbuf = nullptr;
  // Both the write and the close must succeed. The close runs even after a failed write, so the
  // loader is always finished before it is released.
  const bool written = gdk_pixbuf_loader_write(loader, file.data(), file.size(), nullptr);
  const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
  if (written && closed) {
    pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    // The loader owns its pixbuf, so a reference is taken before the loader is unreferenced;
    // readCursorFile drops it after conversion.
    if (pixbuf != nullptr) g_object_ref(pixbuf);
  }
  g_object_unref(loader);
  return pixbuf;
}

// Straight RGBA rows to cairo's premultiplied ARGB32.
Picture toSurface(GdkPixbuf* pixbuf) {
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  // Only 8-bit RGB or RGBA is taken; RGB pixels get an alpha of 255.
  if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || (channels != 3 && channels != 4))
    return nullptr;
  Picture surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  // Flushed before the data is written directly, and marked dirty afterwards, as cairo requires.
  cairo_surface_flush(surface.get());
  const guchar* source = gdk_pixbuf_read_pixels(pixbuf);
  const int sourceStride = gdk_pixbuf_get_rowstride(pixbuf);
  unsigned char* target = cairo_image_surface_get_data(surface.get());
  const int targetStride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    const guchar* in = source + static_cast<std::ptrdiff_t>(y) * sourceStride;
    auto* out =
        reinterpret_cast<std::uint32_t*>(target + static_cast<std::ptrdiff_t>(y) * targetStride);
    for (int x = 0; x < width; ++x, in += channels) {
      const std::uint32_t alpha = channels == 4 ? in[3] : 255;
      // Rounds to nearest: a channel of 200 with alpha 128 gives (25600 + 127) / 255 = 100.
      const auto premultiply = [alpha](std::uint32_t c) { return (c * alpha + 127) / 255; };
      // ARGB32 is a native 32-bit word: alpha in the top byte, then red, green and blue.
      out[x] =
          alpha << 24 | premultiply(in[0]) << 16 | premultiply(in[1]) << 8 | premultiply(in[2]);
    }
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

}  // namespace

CursorPicture readCursorFile(ByteView file) {
  const std::optional<CheckedCursor> checked = checkCursorFile(file);
  if (!checked) return {};
  GdkPixbuf* pixbuf = decodeWithLoader(checked->singleImageFile);
  if (pixbuf == nullptr) return {};
  CursorPicture cursor{toSurface(pixbuf), checked->hotspotX, checked->hotspotY};
  g_object_unref(pixbuf);
  return cursor;
}

CursorPicture cursorForScale(const CursorPicture& cursor, int scale, int maxDeviceSide) {
  if (!cursor) return {};
  cairo_surface_t* image = cursor.image.get();
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const auto fits = [maxDeviceSide](int w, int h) {
    return maxDeviceSide <= 0 || (w <= maxDeviceSide && h <= maxDeviceSide);
  };
  // Scales below 1 are treated as 1.
  scale = std::max(scale, 1);
  if (scale == 1 && fits(width, height))
    return {Picture(cairo_surface_reference(image)), cursor.hotspotX, cursor.hotspotY};

  // The part that shows: every pixel that is not fully transparent, and the hotspot.
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  // The bounds start at the hotspot, so the crop always contains it, even on a transparent pixel.
  int left = cursor.hotspotX, right = cursor.hotspotX, top = cursor.hotspotY,
      bottom = cursor.hotspotY;
  for (int y = 0; y < height; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      if ((row[x] >> 24) == 0) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  // A transparent pixel of margin, so that nothing touches the edge.
  left = std::max(0, left - 1), top = std::max(0, top - 1);
  right = std::min(width - 1, right + 1), bottom = std::min(height - 1, bottom + 1);
  const int shownWidth = right - left + 1, shownHeight = bottom - top + 1;
  while (scale > 1 && !fits(shownWidth * scale, shownHeight * scale)) --scale;
  // Only reached at scale 1 when even the unenlarged part exceeds the limit.
  if (!fits(shownWidth, shownHeight)) return {};

  Picture scaled(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, shownWidth * scale, shownHeight * scale));
  if (cairo_surface_status(scaled.get()) != CAIRO_STATUS_SUCCESS) return {};
  // The device scale makes the surface measure shownWidth × shownHeight in user units, so the
  // source offset and hotspot stay unscaled.
  cairo_surface_set_device_scale(scaled.get(), scale, scale);
  cairo_t* cr = cairo_create(scaled.get());
  cairo_set_source_surface(cr, image, -left, -top);
  // Nearest filtering keeps enlarged pixels crisp, and SOURCE copies alpha as it is rather than
  // blending.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  // The hotspot moves by the crop's origin.
  return {std::move(scaled), cursor.hotspotX - left, cursor.hotspotY - top};
}

}  // namespace tibbo::platform
