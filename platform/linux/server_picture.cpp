/*
 * Makes a display-server copy of an in-memory RGB24 cairo picture. On an X11 window at scale 1
 * whose visual matches cairo's RGB24 layout, the pixels go up by XPutImage into a new pixmap. That
 * pixmap is wrapped in a cairo Xlib surface, which owns it through user data and frees it when
 * destroyed. Otherwise, or when that path fails, a surface similar to the window is made and the
 * picture is painted into it.
 */
#include "platform/linux/server_picture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <gdk/gdkx.h>

#include <bit>

namespace tibbo::platform {
namespace {

struct ServerPixmap {
  Display* display;
  Pixmap pixmap;
};

// Only its address matters: it tags the pixmap record in the surface's user data.
const cairo_user_data_key_t pixmapKey{};

void freePixmap(void* data) {
  auto* owned = static_cast<ServerPixmap*>(data);
  XFreePixmap(owned->display, owned->pixmap);
  delete owned;
}

// Asks the server how many bits per pixel its pixmaps of this depth use; gives 0 when no listed
// format has that depth.
int bitsPerPixel(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  int bits = 0;
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
  if (formats != nullptr) XFree(formats);
  return bits;
}

// Whether cairo's RGB24 bytes are the display's own pixels: 32 bits a pixel, red, green and
// blue in the low three bytes of a native word.
bool takesRgb24AsItIs(Display* display, Visual* visual, int depth) {
  // The image's byte order must match how this process stores a 32-bit word, since cairo writes
  // each pixel as a native word.
  const int nativeOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  return depth == 24 && visual->red_mask == 0xff0000 && visual->green_mask == 0x00ff00 &&
         visual->blue_mask == 0x0000ff && ImageByteOrder(display) == nativeOrder &&
         bitsPerPixel(display, depth) == 32;
}

Picture putImage(GdkWindow* window, cairo_surface_t* image) {
  Display* display = GDK_WINDOW_XDISPLAY(window);
  GdkVisual* gdkVisual = gdk_window_get_visual(window);
  Visual* visual = gdk_x11_visual_get_xvisual(gdkVisual);
  const int depth = gdk_visual_get_depth(gdkVisual);
  if (!takesRgb24AsItIs(display, visual, depth)) return nullptr;

  // Flushing makes any pending cairo drawing reach the data before Xlib reads it.
  cairo_surface_flush(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  auto* data = reinterpret_cast<char*>(cairo_image_surface_get_data(image));
  // The XImage borrows the surface's buffer, with its stride and a 32-bit pad, so no pixels are
  // copied into it.
  XImage* sent = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, data,
                              static_cast<unsigned>(width), static_cast<unsigned>(height), 32,
                              cairo_image_surface_get_stride(image));
  if (sent == nullptr) return nullptr;
  // Any window of the screen will do for the pixmap's screen; asking the stage for its own
  // would turn it into a window of the server's, which changes the crossings it is told of.
  const Window onScreen = GDK_WINDOW_XID(gdk_window_get_toplevel(window));
  const Pixmap pixmap = XCreatePixmap(display, onScreen, static_cast<unsigned>(width),
                                      static_cast<unsigned>(height), static_cast<unsigned>(depth));
  GC gc = XCreateGC(display, pixmap, 0, nullptr);
  XPutImage(display, pixmap, gc, sent, 0, 0, 0, 0, static_cast<unsigned>(width),
            static_cast<unsigned>(height));
  XFreeGC(display, gc);
  sent->data = nullptr;  // the pixels are the image's, not Xlib's to free
  XDestroyImage(sent);

  Picture copy(cairo_xlib_surface_create(display, pixmap, visual, width, height));
  // The pixmap lives as long as the cairo surface, since freePixmap runs when the surface is
  // destroyed. If attaching fails, the pixmap is freed here and copy's deleter destroys the
  // surface.
  if (cairo_surface_set_user_data(copy.get(), &pixmapKey, new ServerPixmap{display, pixmap},
                                  freePixmap) != CAIRO_STATUS_SUCCESS) {
    XFreePixmap(display, pixmap);
    return nullptr;
  }
  return copy;
}

Picture paintedCopy(GdkWindow* window, cairo_surface_t* image) {
  Picture copy(gdk_window_create_similar_surface(window, CAIRO_CONTENT_COLOR,
                                                 cairo_image_surface_get_width(image),
                                                 cairo_image_surface_get_height(image)));
  cairo_t* cr = cairo_create(copy.get());
  cairo_set_source_surface(cr, image, 0, 0);
  // SOURCE replaces the copy's contents outright rather than blending them with whatever it held.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  // A failed surface or paint shows in the surface's status; copy then destroys the surface on
  // return.
  if (cairo_surface_status(copy.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return copy;
}

}  // namespace

Picture copyToServer(GdkWindow* window, cairo_surface_t* image) {
  if (window == nullptr || image == nullptr ||
      cairo_image_surface_get_format(image) != CAIRO_FORMAT_RGB24 ||
      cairo_image_surface_get_width(image) <= 0 || cairo_image_surface_get_height(image) <= 0)
    return nullptr;
  // Only scale 1 is taken, because PutImage copies exact pixels rather than scaling them as the
  // window is scaled. A failed PutImage falls back to painting.
  if (GDK_IS_X11_WINDOW(window) && gdk_window_get_scale_factor(window) == 1)
    if (Picture sent = putImage(window, image)) return sent;
  return paintedCopy(window, image);
}

}  // namespace tibbo::platform
