// The twelve pointer pictures the cat's body parts show under the mouse. What each shows,
// its number and its hotspot come from the pet's table (data/pointer_pictures.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "art/paint/raster.h"

namespace tibbo::art {

// The picture with this number from the table, as a 128 by 128 ARGB32 surface in which
// every pixel is opaque or transparent: a small outlined drawing near the middle, its
// hotspot on the feature the table names. Throws std::runtime_error for an unknown number.
Surface draw_pointer_picture(int number);

// A contact sheet of the cursor files (the table's order): each picture's middle enlarged
// with its pixels showing, the hotspot marked, the number and name beneath, and the
// picture at its real size over a few backgrounds. It is drawn from the files' own bytes,
// so it shows exactly what the program carries.
void write_pointer_sheet(const std::vector<std::vector<std::uint8_t>>& cursor_files,
                         const std::filesystem::path& png);

}  // namespace tibbo::art
