#pragma once
// Cursor files (the pointer pictures over the stage): the first image and its hotspot,
// checked before any decoder sees them.
#include <optional>

#include "common/bytes.h"

namespace tibbo::platform {

// Cursor images beyond this side are refused; the format itself stops at 256.
inline constexpr int maxCursorSide = 256;

struct CheckedCursor {
  // A one-image cursor file around exactly the image that was checked, whatever else the
  // directory lists: what the system's decoder is handed.
  Bytes singleImageFile;
  int width = 0, height = 0;
  int hotspotX = 0, hotspotY = 0;
};

// The first image of a cursor file (type 2) with its hotspot. The directory and the
// image's bitmap header are checked against the file's own length before anything is
// decoded, so a lying size field costs nothing; anything that is not a usable cursor
// file (an uncompressed bitmap of 1, 4, 8, 24 or 32 bits, at most maxCursorSide, its
// hotspot inside it) gives nothing.
std::optional<CheckedCursor> checkCursorFile(ByteView file);

}  // namespace tibbo::platform
