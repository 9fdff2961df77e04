/*
 * Changes a skin's colours and picture references before GTK reads them. shiftColour moves a
 * colour through HSL space: it converts the colour, adjusts each component and converts back.
 * shiftPixels runs a picture through shiftColour, and prepareStyleSheet runs the sheet's colours
 * through it, so both shift alike. prepareStyleSheet checks nesting first. It then copies the
 * sheet character by character, replacing colours and url("…") references as it meets them.
 */
#include "skin/skin_style.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "skin/skin_limits.h"

namespace tibbo::skin {
namespace {

struct Hsl {
  double h, s, l;  // h in degrees 0..360, s and l 0..1
};

// For pure green (0, 255, 0): high is 1 and low is 0, so l is 0.5 and s is 1. Since high equals g,
// h = (0 − 0)/1 + 2 = 2, and times 60 that is 120 degrees. Greys, where high equals low, get hue 0
// and saturation 0.
Hsl toHsl(Rgb8 c) {
  const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
  const double high = std::max({r, g, b}), low = std::min({r, g, b});
  const double l = (high + low) / 2;
  if (high == low) return {0, 0, l};
  const double d = high - low;
  const double s = l > 0.5 ? d / (2 - high - low) : d / (high + low);
  double h;
  if (high == r)
    h = (g - b) / d + (g < b ? 6 : 0);
  else if (high == g)
    h = (b - r) / d + 2;
  else
    h = (r - g) / d + 4;
  return {h * 60, s, l};
}

// t is the hue as a fraction of a turn, offset by a third for red and blue. toRgb passes h ± 1/3
// with h in [0, 1), so t lies in [−1/3, 4/3) and one wrap by 1 brings it into range.
double hueChannel(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 1.0 / 2) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

// Maps 0..1 onto 0..255 with rounding; the clamp keeps a value outside 0..1 from wrapping the
// byte.
std::uint8_t byte(double v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255), 0l, 255l));
}

// Red at lightness 0.25 gives q = 0.25 × 2 = 0.5 and p = 0. Red's t of 1/3 returns q, which is
// 128. Green's t of 0 returns p, which is 0. Blue's t wraps to 2/3 and also returns p, so the
// colour is (128, 0, 0).
Rgb8 toRgb(Hsl c) {
  if (c.s <= 0) return {byte(c.l), byte(c.l), byte(c.l)};
  const double q = c.l < 0.5 ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
  const double p = 2 * c.l - q;
  const double h = c.h / 360;
  return {byte(hueChannel(p, q, h + 1.0 / 3)), byte(hueChannel(p, q, h)),
          byte(hueChannel(p, q, h - 1.0 / 3))};
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

// "#rrggbb" at the start of text, not followed by more name characters.
std::optional<Rgb8> hexColourAt(std::string_view text) {
  if (text.size() < 7 || text[0] != '#') return std::nullopt;
  std::uint8_t channels[3];
  for (int i = 0; i < 3; ++i) {
    const int high = hexDigit(text[1 + 2 * i]), low = hexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  // A seventh hex or name character, as in "#aabbccdd", leaves the text to be copied unchanged.
  if (text.size() > 7 && isNameChar(text[7])) return std::nullopt;
  return Rgb8{channels[0], channels[1], channels[2]};
}

// "rgba(r, g, b, " or "rgb(r, g, b" with integer channels: the colour and how many
// characters its three channels take, the rest (alpha, parenthesis) left as written.
struct RgbCall {
  Rgb8 colour;
  std::size_t length;
};
// Matches lowercase only and allows spaces around each channel. length stops after the third
// channel and its spaces, before the ',' or ')'. Four digits at most keeps value small before the
// 255 test.
std::optional<RgbCall> rgbCallAt(std::string_view text) {
  std::size_t at;
  if (text.starts_with("rgba("))
    at = 5;
  else if (text.starts_with("rgb("))
    at = 4;
  else
    return std::nullopt;
  int channels[3];
  for (int i = 0; i < 3; ++i) {
    while (at < text.size() && text[at] == ' ') ++at;
    int value = 0, digits = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && digits < 4) {
      value = value * 10 + (text[at] - '0');
      ++at;
      ++digits;
    }
    if (digits == 0 || value > 255) return std::nullopt;
    channels[i] = value;
    while (at < text.size() && text[at] == ' ') ++at;
    // The third channel may end in ',' for rgba( with an alpha to follow, or in ')' for rgb(.
    const char expected = i < 2 ? ',' : (at < text.size() && text[at] == ')' ? ')' : ',');
    if (at >= text.size() || text[at] != expected) return std::nullopt;
    if (i < 2) ++at;
  }
  return RgbCall{{static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                  static_cast<std::uint8_t>(channels[2])},
                 at};
}

bool isNewline(char c) { return c == '\n' || c == '\r' || c == '\f'; }

}  // namespace

Rgb8 shiftColour(Rgb8 colour, const ColourShift& shift) {
  if (shift.none()) return colour;
  Hsl c = toHsl(colour);
  const double hue = std::clamp(shift.hue, -180, 180);
  const double saturation = std::clamp(shift.saturation, -100, 100) / 100.0;
  const double brightness = std::clamp(shift.brightness, -100, 100) / 100.0;
  // h is below 360 and hue at least −180, so the sum is at least 180 and fmod keeps it in 0..360;
  // 350 + 20 gives 10.
  c.h = std::fmod(c.h + hue + 360, 360);
  // Positive saturation raises s in proportion to s itself, so greys stay grey; negative
  // saturation scales s toward 0.
  c.s = std::clamp(saturation >= 0 ? c.s + (1 - c.s) * saturation * c.s : c.s * (1 + saturation),
                   0.0, 1.0);
  // l moves toward 1 or toward 0 by the fraction; with brightness clamped to ±1 it stays in 0..1.
  c.l = brightness >= 0 ? c.l + (1 - c.l) * brightness : c.l * (1 + brightness);
  return toRgb(c);
}

void shiftPixels(std::uint8_t* pixels, int width, int height, int rowStride, int channels,
                 const ColourShift& shift) {
  // Pixels with fewer than three channels are left unchanged.
  if (shift.none() || channels < 3) return;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(y) * rowStride;
    // Only the first three bytes of each pixel change; a fourth, the alpha, is kept.
    for (int x = 0; x < width; ++x, p += channels) {
      const Rgb8 shifted = shiftColour({p[0], p[1], p[2]}, shift);
      p[0] = shifted.r;
      p[1] = shifted.g;
      p[2] = shifted.b;
    }
  }
}

bool nestingWithin(std::string_view sheet, int deepest) {
  int depth = 0;
  for (std::size_t at = 0; at < sheet.size(); ++at) {
    const char c = sheet[at];
    if (c == '/' && at + 1 < sheet.size() && sheet[at + 1] == '*') {
      const std::size_t close = sheet.find("*/", at + 2);
      if (close == std::string_view::npos) return true;  // the rest is a comment
      at = close + 1;
    } else if (c == '"' || c == '\'') {
      // A string ends at its quote, or unclosed at the line's end, as CSS reads it.
      for (++at; at < sheet.size() && sheet[at] != c && !isNewline(sheet[at]); ++at)
        if (sheet[at] == '\\') ++at;
    } else if (c == '{' || c == '[' || c == '(') {
      if (++depth > deepest) return false;
    } else if ((c == '}' || c == ']' || c == ')') && depth > 0) {
      --depth;
    }
  }
  return true;
}

std::optional<std::string> prepareStyleSheet(
    std::string_view sheet, const ColourShift& shift,
    const std::function<std::optional<std::string>(std::string_view)>& pictureUrl) {
  if (!nestingWithin(sheet, deepestStyleNesting)) return std::nullopt;
  std::string out;
  out.reserve(sheet.size());
  std::size_t at = 0;
  while (at < sheet.size()) {
    const std::string_view rest = sheet.substr(at);
    // wordStart keeps "xurl(" or "myrgb(" from being read as calls.
    const bool wordStart = at == 0 || !isNameChar(sheet[at - 1]);
    // An escape could spell url( in a way this scan does not see.
    if (rest[0] == '\\' || startsWithNoCase(rest, "@import")) return std::nullopt;
    if (wordStart && startsWithNoCase(rest, "url(")) {
      // Only url("name"), the name a picture of the skin.
      if (rest.size() < 6 || rest[4] != '"') return std::nullopt;
      const std::size_t close = rest.find('"', 5);
      if (close == std::string_view::npos || close + 1 >= rest.size() || rest[close + 1] != ')')
        return std::nullopt;
      const std::optional<std::string> url = pictureUrl(rest.substr(5, close - 5));
      if (!url) return std::nullopt;
      out += "url(\"";
      out += *url;
      out += "\")";
      // For url("a.png") close is 10 within rest, so at advances 12, past the quote and
      // parenthesis.
      at += close + 2;
      continue;
    }
    // Hex colours are matched anywhere, not only at a word start.
    if (const auto colour = hexColourAt(rest)) {
      const Rgb8 c = shiftColour(*colour, shift);
      char text[8];
      std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
      out += text;
      at += 7;
      continue;
    }
    if (wordStart) {
      // For "rgba(10,20,30,0.5)" length is 13, just after 30. The shifted "rgba(r, g, b" is
      // written, and ",0.5)" is copied on the following passes.
      if (const auto call = rgbCallAt(rest)) {
        const Rgb8 c = shiftColour(call->colour, shift);
        char text[32];
        std::snprintf(text, sizeof text, "%s(%u, %u, %u",
                      rest.starts_with("rgba(") ? "rgba" : "rgb", c.r, c.g, c.b);
        out += text;
        at += call->length;
        continue;
      }
    }
    out += sheet[at++];
  }
  return out;
}

}  // namespace tibbo::skin
