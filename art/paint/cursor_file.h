// Cursor files for the pointer pictures: one 128 by 128 image, 8 bits per pixel with a
// 256-colour palette and a 1-bit mask, and its hotspot.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <span>
#include <vector>

#include "art/paint/raster.h"

namespace tibbo::art {

// Pixels that are only partly covered are laid over this colour, so the picture's edge
// stays dark once the mask has cut it out; transparent pixels point at a black palette entry.
inline constexpr unsigned kCursorEdgeColour = 0x120e0c;

// The picture (ARGB32, exactly 128 by 128) as a cursor file. A pixel is shown where its
// alpha is at least one half. Up to 256 distinct colours are kept exactly, more are
// reduced by a median cut; the same picture always gives the same bytes.
// Throws std::runtime_error for a picture of another size or format, or a hotspot outside it.
std::vector<std::uint8_t> encode_cursor(cairo_surface_t* picture, int hotspot_x, int hotspot_y);

struct DecodedCursor {
  Surface image;  // ARGB32, transparent where the mask says so
  int hotspot_x = 0, hotspot_y = 0;
};

// Reads back what encode_cursor writes (8 bits per pixel, one image); throws
// std::runtime_error on anything else.
DecodedCursor decode_cursor(std::span<const std::uint8_t> file);

}  // namespace tibbo::art
