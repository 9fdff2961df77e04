// The program's icon: a close-up of the cat's face on a warm tile, drawn at the size it is
// shown at. From 64 pixels up it is the cat itself, fur and all; below that the fur would
// turn to mud, so a flat face is drawn instead (head, ears, green eyes, pink nose), its
// lines laid on whole pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "art/paint/raster.h"

namespace tibbo::art {

// The smallest side drawn from the cat itself; smaller icons get the flat face.
inline constexpr int kDetailedIconSide = 64;

// The icon at size by size pixels as an ARGB32 surface. Rounded: a rounded tile with
// transparent corners (the desktop's icons); otherwise the tile fills the square.
Surface render_icon(int size, bool rounded);

// An opaque surface as raw RGB bytes, rows top to bottom, R,G,B.
std::vector<std::uint8_t> rgb_bytes(cairo_surface_t* surface);

}  // namespace tibbo::art
