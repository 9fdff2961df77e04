#pragma once
// Pictures kept in the display server, so that painting them again uploads nothing.
#include <gtk/gtk.h>

#include "platform/linux/jpeg_picture.h"

namespace tibbo::platform {

// A copy of `image` (an RGB24 picture in this process's memory) in the display server, to
// be painted on `window`; nullptr when it cannot be made. The caller may drop `image` at
// once.
//
// On a 24-bit X display at scale 1 the copy is sent with a plain PutImage. cairo's own
// upload would go through a pool of shared memory that it sizes at eight times the picture
// rounded up to a power of two (8 MB for a stage picture) and keeps for the rest of the
// program once it has been used; a 600 kB picture that is sent once needs none of that.
// Elsewhere (another depth, GDK_SCALE) cairo makes the copy, scaled as the window is.
Picture copyToServer(GdkWindow* window, cairo_surface_t* image);

}  // namespace tibbo::platform
