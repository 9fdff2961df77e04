#pragma once
// How much either engine takes from a skin, in one place so that the Linux engine (which
// hands the style sheet to GTK and the pictures to gdk-pixbuf) and the Windows engine (which
// reads the sheet itself and decodes the pictures with WIC) can never drift apart. The
// skins the program carries stay far inside every one of them; a skin beyond any is refused
// as damaged, before a parser or decoder sees it.
#include <cstddef>

namespace tibbo::skin {

// The container as unpacked: the style sheet and all its pictures together. It bounds every
// allocation the reader makes.
inline constexpr std::size_t maxContainerSize = std::size_t{4} << 20;

// A picture's width and height, each, as its header declares them: 4096 by 4096 is 64 MB
// decoded, where the carried skins' largest picture is a few hundred pixels wide.
inline constexpr unsigned largestPictureSide = 4096;

// Braces, brackets and parentheses open at once in the style sheet. A real skin opens a
// rule and a call or two inside it; GTK's CSS parser recurses once for each, and a sheet
// nested a few hundred thousand deep overflows the calling thread's stack.
inline constexpr int deepestStyleNesting = 32;

}  // namespace tibbo::skin
