#pragma once
// Cursor files (the pointer pictures over the stage): read the first image and its
// hotspot, and prepare it for a screen of a given scale.
#include <cairo.h>

#include "common/bytes.h"
#include "platform/jpeg_picture.h"

namespace tibbo::platform {

// Cursor images beyond this side are refused; the format itself stops at 256.
inline constexpr int maxCursorSide = 256;

struct CursorPicture {
  Picture image;  // ARGB32 (premultiplied) at the image's stored size
  int hotspotX = 0, hotspotY = 0;
  explicit operator bool() const { return image != nullptr; }
};

// The first image of a cursor file (type 2) with its hotspot. The directory and the
// image's bitmap header are checked against the file's own length before anything is
// decoded, so a lying size field costs nothing; anything that is not a usable cursor
// file gives an empty result.
CursorPicture readCursorFile(ByteView file);

// The picture as a screen of this scale should get it, in a surface whose device scale
// says how much it was enlarged. At scale 1 the whole image. Above it, or when the whole
// image is larger than the display takes (maxDeviceSide pixels; 0 for no limit), only the
// part that shows (the pixels that are not transparent, and the hotspot) with a pixel of
// margin, enlarged with crisp pixels as far as the limit allows. Empty when even that
// part is too large. The hotspot is in the returned surface's unscaled units.
CursorPicture cursorForScale(const CursorPicture& cursor, int scale, int maxDeviceSide);

}  // namespace tibbo::platform
