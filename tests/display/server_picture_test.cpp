// Pictures copied into the X server: the same pixels whatever their width, and the stage
// they are painted on stays a window of the toolkit's own (a window of the server's would
// be told of other crossings).
#include <gtest/gtest.h>
// After GoogleTest: Xlib's headers define None and Bool as macros.
#include <gdk/gdkx.h>

#include <cstdint>
#include <cstring>

#include "platform/linux/server_picture.h"

namespace tibbo::platform {
namespace {

// Fills an opaque RGB24 picture from a linear congruential sequence, so neighbouring pixels differ
// and any shift of a row or column shows. The surface is flushed before its data is written
// directly and marked dirty afterwards.
Picture patterned(int width, int height) {
  Picture image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  cairo_surface_flush(image.get());
  unsigned char* data = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  std::uint32_t seed = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      // The 24 bits of seed >> 8 give the colour; the top byte is forced to 0xff.
      const std::uint32_t pixel = 0xff000000u | (seed >> 8);
      // Each row starts at y * stride, not y * width * 4.
      std::memcpy(data + y * stride + x * 4, &pixel, 4);
    }
  }
  cairo_surface_mark_dirty(image.get());
  return image;
}

Picture readBack(cairo_surface_t* copy, int width, int height) {
  Picture image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  cairo_t* cr = cairo_create(image.get());
  cairo_set_source_surface(cr, copy, 0, 0);
  // SOURCE replaces the image's pixels with the copy's instead of blending over them.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(image.get());
  return image;
}

TEST(ServerPicture, HoldsTheSamePixelsAndLeavesTheStageTheToolkitsOwn) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* stage = gtk_drawing_area_new();
  gtk_container_add(GTK_CONTAINER(window), stage);
  gtk_widget_realize(stage);
  GdkWindow* stageWindow = gtk_widget_get_window(stage);
  // The drawing area has no native X window of its own, and this must still hold after the copies.
  ASSERT_FALSE(gdk_window_has_native(stageWindow));

  // Sizes from a tall picture down to one pixel, including odd widths and a wide strip three rows
  // high.
  const struct { int width, height; } sizes[] = {{320, 480}, {37, 5}, {1, 1}, {641, 3}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    Picture image = patterned(size.width, size.height);
    Picture copy = copyToServer(stageWindow, image.get());
    ASSERT_TRUE(copy);
    // The copy is not an image surface: it lives in the X server.
    EXPECT_NE(cairo_surface_get_type(copy.get()), CAIRO_SURFACE_TYPE_IMAGE);
    Picture back = readBack(copy.get(), size.width, size.height);
    // One stride serves both pictures, since they share a format and a width.
    const int stride = cairo_image_surface_get_stride(image.get());
    int wrong = 0;
    for (int y = 0; y < size.height; ++y) {
      const auto* sent = reinterpret_cast<const std::uint32_t*>(
          cairo_image_surface_get_data(image.get()) + y * stride);
      const auto* got = reinterpret_cast<const std::uint32_t*>(
          cairo_image_surface_get_data(back.get()) + y * stride);
      for (int x = 0; x < size.width; ++x)
        if ((sent[x] & 0xffffffu) != (got[x] & 0xffffffu)) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
  EXPECT_FALSE(gdk_window_has_native(stageWindow));

  Picture argb(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4));
  // An ARGB32 picture yields no copy.
  EXPECT_FALSE(copyToServer(stageWindow, argb.get())) << "only opaque pictures are copied";
  gtk_widget_destroy(window);
}

}  // namespace
}  // namespace tibbo::platform
