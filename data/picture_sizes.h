#pragma once
// The sizes of the pictures the pet shows, in pixels. Header only, so the artwork
// generator that draws the pictures reads them without linking anything.
#include <cstddef>

namespace tibbo::data {

// Every frame of the stage and the stage's background picture.
inline constexpr int stagePictureWidth = 320;
inline constexpr int stagePictureHeight = 480;

// The program's icon as the program carries it: square, 24 bits per pixel, R G B.
inline constexpr int iconSide = 32;
inline constexpr std::size_t iconRgbBytes = std::size_t{iconSide} * iconSide * 3;

}  // namespace tibbo::data
