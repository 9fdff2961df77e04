#pragma once
// What the engine does to a skin before GTK sees it, with no display needed: the colour
// shift by hue, saturation and brightness, and the style sheet's pictures made into URLs.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tibbo::skin {

// Hue in degrees (-180..180), saturation and brightness in percent (-100..100); values
// beyond are clamped. All zero changes nothing.
struct ColourShift {
  int hue = 0;
  int saturation = 0;
  int brightness = 0;
  bool none() const { return hue == 0 && saturation == 0 && brightness == 0; }
};

struct Rgb8 {
  std::uint8_t r, g, b;
};

Rgb8 shiftColour(Rgb8 colour, const ColourShift& shift);

// Shifts every pixel of straight (not premultiplied) RGB or RGBA rows in place.
void shiftPixels(std::uint8_t* pixels, int width, int height, int rowStride, int channels,
                 const ColourShift& shift);

// Whether no point of the sheet lies inside more than `deepest` braces, brackets and
// parentheses at once, counted as a CSS parser counts them: not inside comments or strings.
// It needs no stack of its own, however deep the sheet goes.
bool nestingWithin(std::string_view sheet, int deepest);

// The style sheet as GTK should read it: each #rrggbb and rgba(r, g, b, a) shifted, each
// url("name") replaced by what pictureUrl gives for that name. nullopt when the sheet
// names a picture pictureUrl does not know (it returns nullopt), writes url() any other
// way, imports another sheet or holds a backslash (an escape could hide a url): a skin
// reaches no file. So is a sheet nested deeper than deepestStyleNesting (skin_limits.h).
std::optional<std::string> prepareStyleSheet(
    std::string_view sheet, const ColourShift& shift,
    const std::function<std::optional<std::string>(std::string_view)>& pictureUrl);

}  // namespace tibbo::skin
