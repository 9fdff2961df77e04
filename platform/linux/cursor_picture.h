#pragma once
// Cursor files decoded for the stage's pointer, and prepared for a screen of a given scale.
#include <cairo.h>

#include "common/bytes.h"
#include "platform/cursor_file.h"
#include "platform/linux/jpeg_picture.h"

namespace tibbo::platform {

struct CursorPicture {
  Picture image;  // ARGB32 (premultiplied) at the image's stored size
  int hotspotX = 0, hotspotY = 0;
  explicit operator bool() const { return image != nullptr; }
};

// The first image of a cursor file, checked (checkCursorFile) and decoded, with its hotspot;
// empty for anything that is not a usable cursor file.
CursorPicture readCursorFile(ByteView file);

// The picture as a screen of this scale should get it, in a surface whose device scale
// says how much it was enlarged. At scale 1 the whole image. Above it, or when the whole
// image is larger than the display takes (maxDeviceSide pixels; 0 for no limit), only the
// part that shows (the pixels that are not transparent, and the hotspot) with a pixel of
// margin, enlarged with crisp pixels as far as the limit allows. Empty when even that
// part is too large. The hotspot is in the returned surface's unscaled units.
CursorPicture cursorForScale(const CursorPicture& cursor, int scale, int maxDeviceSide);

}  // namespace tibbo::platform
