#include "platform/cursor_file.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace tibbo::platform {
namespace {

constexpr std::size_t directoryBytes = 6;
constexpr std::size_t entryBytes = 16;
constexpr std::size_t bitmapHeaderBytes = 40;
constexpr std::uint16_t cursorFileType = 2;
constexpr std::uint32_t uncompressed = 0;

std::uint16_t u16(ByteView bytes, std::size_t at) { return littleEndian16(bytes, at); }
std::uint32_t u32(ByteView bytes, std::size_t at) { return littleEndian32(bytes, at); }
std::int32_t s32(ByteView bytes, std::size_t at) {
  return static_cast<std::int32_t>(u32(bytes, at));
}

// The first image of the directory, checked against the file: where its bytes lie, and
// that they hold everything its bitmap header promises.
struct FirstImage {
  ByteView bytes;
  int hotspotX, hotspotY;
};

std::optional<FirstImage> findFirstImage(ByteView file) {
  if (file.size() < directoryBytes + entryBytes) return std::nullopt;
  if (u16(file, 0) != 0 || u16(file, 2) != cursorFileType || u16(file, 4) == 0) return std::nullopt;
  const std::size_t entry = directoryBytes;
  const int hotspotX = u16(file, entry + 4);
  const int hotspotY = u16(file, entry + 6);
  const std::uint32_t size = u32(file, entry + 8);
  const std::uint32_t offset = u32(file, entry + 12);
  if (offset < directoryBytes + entryBytes || offset > file.size() || size > file.size() - offset ||
      size < bitmapHeaderBytes)
    return std::nullopt;
  const ByteView image = file.subspan(offset, size);

  // Only uncompressed bitmaps: a colour image over twice its height, with the mask below.
  if (u32(image, 0) != bitmapHeaderBytes) return std::nullopt;
  const std::int32_t width = s32(image, 4);
  const std::int32_t doubleHeight = s32(image, 8);
  const std::uint16_t planes = u16(image, 12);
  const std::uint16_t bitsPerPixel = u16(image, 14);
  const std::uint32_t compression = u32(image, 16);
  const std::uint32_t coloursUsed = u32(image, 32);
  if (width < 1 || width > maxCursorSide || doubleHeight < 2 || doubleHeight > 2 * maxCursorSide ||
      doubleHeight % 2 != 0 || planes != 1 || compression != uncompressed)
    return std::nullopt;
  const std::int32_t height = doubleHeight / 2;
  std::uint64_t paletteEntries = 0;
  switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
      paletteEntries = coloursUsed == 0 ? (1u << bitsPerPixel) : coloursUsed;
      if (paletteEntries > (1u << bitsPerPixel)) return std::nullopt;
      break;
    case 24:
    case 32:
      if (coloursUsed != 0) return std::nullopt;
      break;
    default:
      return std::nullopt;
  }
  const std::uint64_t colourRow = (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
  const std::uint64_t maskRow = (static_cast<std::uint64_t>(width) + 31) / 32 * 4;
  const std::uint64_t needed = bitmapHeaderBytes + paletteEntries * 4 +
                               (colourRow + maskRow) * static_cast<std::uint64_t>(height);
  if (needed > image.size()) return std::nullopt;
  // The X server refuses a hotspot outside the picture.
  if (hotspotX >= width || hotspotY >= height) return std::nullopt;
  return FirstImage{image, hotspotX, hotspotY};
}

// A one-image cursor file around the first image, so that the decoder sees exactly the
// image we checked, whatever else the directory lists.
Bytes singleImageFile(const FirstImage& image) {
  Bytes file(directoryBytes + entryBytes + image.bytes.size(), 0);
  const auto put16 = [&](std::size_t at, unsigned value) {
    file[at] = static_cast<std::uint8_t>(value);
    file[at + 1] = static_cast<std::uint8_t>(value >> 8);
  };
  const auto put32 = [&](std::size_t at, std::uint32_t value) {
    put16(at, value & 0xFFFF);
    put16(at + 2, value >> 16);
  };
  const ByteView header = image.bytes;
  const std::int32_t width = s32(header, 4);
  const std::int32_t height = s32(header, 8) / 2;
  put16(2, cursorFileType);
  put16(4, 1);
  file[6] = static_cast<std::uint8_t>(width == 256 ? 0 : width);
  file[7] = static_cast<std::uint8_t>(height == 256 ? 0 : height);
  put16(10, static_cast<unsigned>(image.hotspotX));
  put16(12, static_cast<unsigned>(image.hotspotY));
  put32(14, static_cast<std::uint32_t>(image.bytes.size()));
  put32(18, static_cast<std::uint32_t>(directoryBytes + entryBytes));
  std::memcpy(file.data() + directoryBytes + entryBytes, image.bytes.data(), image.bytes.size());
  return file;
}

GdkPixbuf* decodeWithLoader(const Bytes& file) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("ico", nullptr);
  if (loader == nullptr) return nullptr;
  GdkPixbuf* pixbuf = nullptr;
  const bool written = gdk_pixbuf_loader_write(loader, file.data(), file.size(), nullptr);
  const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
  if (written && closed) {
    pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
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
  if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || (channels != 3 && channels != 4))
    return nullptr;
  Picture surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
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
      const auto premultiply = [alpha](std::uint32_t c) { return (c * alpha + 127) / 255; };
      out[x] =
          alpha << 24 | premultiply(in[0]) << 16 | premultiply(in[1]) << 8 | premultiply(in[2]);
    }
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

}  // namespace

CursorPicture readCursorFile(ByteView file) {
  const std::optional<FirstImage> image = findFirstImage(file);
  if (!image) return {};
  GdkPixbuf* pixbuf = decodeWithLoader(singleImageFile(*image));
  if (pixbuf == nullptr) return {};
  CursorPicture cursor{toSurface(pixbuf), image->hotspotX, image->hotspotY};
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
  scale = std::max(scale, 1);
  if (scale == 1 && fits(width, height))
    return {Picture(cairo_surface_reference(image)), cursor.hotspotX, cursor.hotspotY};

  // The part that shows: every pixel that is not fully transparent, and the hotspot.
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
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
  if (!fits(shownWidth, shownHeight)) return {};

  Picture scaled(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, shownWidth * scale, shownHeight * scale));
  if (cairo_surface_status(scaled.get()) != CAIRO_STATUS_SUCCESS) return {};
  cairo_surface_set_device_scale(scaled.get(), scale, scale);
  cairo_t* cr = cairo_create(scaled.get());
  cairo_set_source_surface(cr, image, -left, -top);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  return {std::move(scaled), cursor.hotspotX - left, cursor.hotspotY - top};
}

}  // namespace tibbo::platform
