/*
 * Reads the window's look from a skin's style sheet without GTK. readWindowLook checks nesting,
 * strips comments and parses the sheet with readRules into a map from each selector to its
 * declarations. A RuleReader then takes a fixed set of properties from fixed selectors, parsing
 * colours, lengths, picture names, shadows and four-side shorthands. A property that is present
 * but unreadable fails the whole look; an absent optional one falls back to a related value. Only
 * a small subset of CSS is accepted: no nested blocks, at-rules or text outside rules.
 */
#include "skin/window_look.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <map>
#include <vector>

#include "skin/skin_limits.h"
#include "skin/skin_style.h"

namespace tibbo::skin {
namespace {

using Declarations = std::map<std::string, std::string, std::less<>>;
// Each selector and what its rules declare, later declarations winning as in CSS.
using Rules = std::map<std::string, Declarations, std::less<>>;

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Runs of white space as one space, none at the ends: "button  label" is "button label".
std::string collapsed(std::string_view text) {
  std::string out;
  for (char c : trimmed(text)) {
    if (isSpace(c)) {
      if (out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// Always returns at least one part: "" gives one empty part, and "a;;b" gives "a", "" and "b".
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::optional<std::string> withoutComments(std::string_view sheet) {
  std::string out;
  for (std::size_t at = 0; at < sheet.size();) {
    const std::size_t open = sheet.find("/*", at);
    if (open == std::string_view::npos) {
      out.append(sheet.substr(at));
      break;
    }
    const std::size_t close = sheet.find("*/", open + 2);
    if (close == std::string_view::npos) return std::nullopt;
    out.append(sheet.substr(at, open - at));
    out += ' ';
    at = close + 2;
  }
  return out;
}

std::optional<Rules> readRules(std::string_view sheet) {
  const std::optional<std::string> text = withoutComments(sheet);
  if (!text) return std::nullopt;
  const std::string_view rest(*text);
  Rules rules;
  std::size_t at = 0;
  while (true) {
    // Each rule runs from the end of the previous one to the first '}' after its '{'.
    const std::size_t open = rest.find('{', at);
    if (open == std::string_view::npos) break;
    const std::size_t close = rest.find('}', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view selectors = rest.substr(at, open - at);
    const std::string_view body = rest.substr(open + 1, close - open - 1);
    // A '{' in the body, or '}', '@' or ';' among the selectors, means nesting, an at-rule or a
    // stray brace, and the sheet is refused.
    if (selectors.find_first_of("}@;") != std::string_view::npos ||
        body.find('{') != std::string_view::npos)
      return std::nullopt;
    Declarations declared;
    // Within one body a repeated property keeps its last value; empty pieces, such as one after a
    // trailing ';', are skipped.
    for (std::string_view declaration : split(body, ';')) {
      declaration = trimmed(declaration);
      if (declaration.empty()) continue;
      const std::size_t colon = declaration.find(':');
      if (colon == std::string_view::npos) return std::nullopt;
      declared[std::string(trimmed(declaration.substr(0, colon)))] =
          std::string(trimmed(declaration.substr(colon + 1)));
    }
    // A later rule overwrites only the properties it declares. "button{color:#000000;padding:2px}
    // button{color:#ffffff}" leaves color #ffffff and padding 2px.
    for (std::string_view selector : split(selectors, ',')) {
      const std::string name = collapsed(selector);
      // An empty selector, as in "a,,b" or a bare "{", fails the read.
      if (name.empty()) return std::nullopt;
      for (const auto& [property, value] : declared) rules[name][property] = value;
    }
    at = close + 1;
  }
  // Anything but white space after the last '}' is an unfinished rule.
  if (!trimmed(rest.substr(at)).empty()) return std::nullopt;
  return rules;
}

// The whole text must be the number. from_chars takes a leading '-' but no '+' or spaces, and
// fails on empty text or a value beyond int.
std::optional<int> readInteger(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// "12px", "-6px" or "0".
std::optional<int> readLength(std::string_view text) {
  text = trimmed(text);
  // "px" is stripped only when a character remains, so "px" alone fails. "-6px" gives −6, while
  // "12 px" fails on its inner space.
  if (text.size() > 2 && text.substr(text.size() - 2) == "px") text.remove_suffix(2);
  const std::optional<int> value = readInteger(text);
  if (!value || *value < -4096 || *value > 4096) return std::nullopt;
  return value;
}

// url("name"), the only way a picture is named.
std::optional<std::string> readUrl(std::string_view text) {
  text = trimmed(text);
  constexpr std::string_view open = "url(\"", close = "\")";
  // The size test needs at least one character of name, so url("") fails; a quote inside the name
  // fails as well.
  if (text.size() <= open.size() + close.size() || text.substr(0, open.size()) != open ||
      text.substr(text.size() - close.size()) != close)
    return std::nullopt;
  const std::string_view name = text.substr(open.size(), text.size() - open.size() - close.size());
  if (name.find('"') != std::string_view::npos) return std::nullopt;
  return std::string(name);
}

// The colours in a value, in order, and the words between them.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < text.size()) {
    if (isSpace(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    if (text.substr(at, 5) == "rgba(") {
      end = text.find(')', at);
      end = end == std::string_view::npos ? text.size() : end + 1;
    } else {
      while (end < text.size() && !isSpace(text[end])) ++end;
    }
    out.push_back(text.substr(at, end - at));
    at = end;
  }
  return out;
}

// "0 1px colour": no sideways offset and no blur are drawn, so only the drop and colour
// are kept.
std::optional<TextShadow> readShadow(std::string_view text) {
  // A blur or spread makes four words and fails. The first word must read as a length, but its
  // value is dropped.
  const std::vector<std::string_view> parts = words(text);
  if (parts.size() != 3) return std::nullopt;
  const std::optional<int> down = readLength(parts[1]);
  const std::optional<LookColour> colour = readLookColour(parts[2]);
  if (!readLength(parts[0]) || !down || !colour) return std::nullopt;
  return TextShadow{*down, *colour};
}

// One to four lengths, as CSS spreads them over top, right, bottom and left.
template <typename T, typename Read>
std::optional<std::array<T, 4>> readFourSides(std::string_view text, Read read) {
  const std::vector<std::string_view> parts = words(text);
  if (parts.empty() || parts.size() > 4) return std::nullopt;
  std::vector<T> values;
  for (std::string_view part : parts) {
    const auto value = read(part);
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  switch (values.size()) {
    case 1:
      return std::array<T, 4>{values[0], values[0], values[0], values[0]};
    case 2:
      return std::array<T, 4>{values[0], values[1], values[0], values[1]};
    case 3:
      return std::array<T, 4>{values[0], values[1], values[2], values[1]};
    default:
      return std::array<T, 4>{values[0], values[1], values[2], values[3]};
  }
}

// Holds a reference to the rules, so they must outlive it; readWindowLook keeps both on its stack.
class RuleReader {
 public:
  explicit RuleReader(const Rules& rules) : rules_(rules) {}

  // Lookups compare whole strings against the collapsed selector keys; null when the selector or
  // the property is absent.
  const std::string* value(std::string_view selector, std::string_view property) const {
    const auto rule = rules_.find(selector);
    if (rule == rules_.end()) return nullptr;
    const auto found = rule->second.find(property);
    return found == rule->second.end() ? nullptr : &found->second;
  }

  // Each reader: nullopt when the rule or the property is missing or unreadable; `ok_`
  // turns false only for one that is present and unreadable.
  template <typename T, typename Read>
  std::optional<T> get(std::string_view selector, std::string_view property, Read read) {
    const std::string* text = value(selector, property);
    if (text == nullptr) return std::nullopt;
    std::optional<T> result = read(*text);
    if (!result) ok_ = false;
    return result;
  }
  std::optional<LookColour> colour(std::string_view selector, std::string_view property) {
    return get<LookColour>(selector, property, readLookColour);
  }
  std::optional<std::string> picture(std::string_view selector) {
    return get<std::string>(selector, "background-image", readUrl);
  }
  std::optional<int> length(std::string_view selector, std::string_view property) {
    return get<int>(selector, property, readLength);
  }
  std::optional<TextShadow> shadow(std::string_view selector) {
    return get<TextShadow>(selector, "text-shadow", readShadow);
  }
  std::optional<std::array<int, 4>> padding(std::string_view selector) {
    return get<std::array<int, 4>>(selector, "padding", [](std::string_view text) {
      return readFourSides<int>(text, readLength);
    });
  }
  std::optional<std::array<LookColour, 4>> edgeColours(std::string_view selector) {
    return get<std::array<LookColour, 4>>(selector, "border-color", [](std::string_view text) {
      return readFourSides<LookColour>(text, readLookColour);
    });
  }
  bool ok() const { return ok_; }

 private:
  const Rules& rules_;
  bool ok_ = true;
};

// These must equal the collapsed selector text exactly: "window :not(.dialog)" with a space is a
// different key.
constexpr std::string_view windowRule = "window:not(.dialog):not(.popup)";
constexpr std::string_view glassRule = "window.skin-glass:not(.dialog):not(.popup)";
constexpr std::string_view clearGlassRule =
    "window.skin-glass.skin-see-through:not(.dialog):not(.popup)";

}  // namespace

// Accepts "#rrggbb" with alpha 1, or rgba( with exactly four comma-separated parts; rgb( and
// three-digit hex are refused. "#1a2b3c" reads as 0x1a2b3c, and the shifts with byte casts give
// 0x1a, 0x2b and 0x3c.
std::optional<LookColour> readLookColour(std::string_view text) {
  text = trimmed(text);
  if (text.size() == 7 && text[0] == '#') {
    unsigned value = 0;
    // Base-16 from_chars takes no sign or "0x", and stop must reach the end, so all six characters
    // must be hex digits.
    const auto [stop, error] = std::from_chars(text.data() + 1, text.data() + 7, value, 16);
    if (error != std::errc{} || stop != text.data() + 7) return std::nullopt;
    return LookColour{{static_cast<std::uint8_t>(value >> 16),
                       static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)},
                      1.0};
  }
  constexpr std::string_view open = "rgba(";
  if (text.size() < open.size() + 1 || text.substr(0, open.size()) != open || text.back() != ')')
    return std::nullopt;
  const std::vector<std::string_view> parts =
      split(text.substr(open.size(), text.size() - open.size() - 1), ',');
  if (parts.size() != 4) return std::nullopt;
  std::uint8_t channels[3];
  for (int i = 0; i < 3; ++i) {
    const std::optional<int> channel = readInteger(trimmed(parts[i]));
    if (!channel || *channel < 0 || *channel > 255) return std::nullopt;
    channels[i] = static_cast<std::uint8_t>(*channel);
  }
  // The alpha as "0.75", "1" or ".5": digits and at most one point.
  const std::string_view alphaText = trimmed(parts[3]);
  double alpha = 0, scale = 1;
  bool point = false, digits = false;
  // ".5" sets point, then adds 5 × 0.1 to give 0.5. "1.5" fails the test against 1, and "." alone
  // has no digits and fails.
  for (char c : alphaText) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (point) {
        scale /= 10;
        alpha += (c - '0') * scale;
      } else {
        alpha = alpha * 10 + (c - '0');
      }
    } else {
      return std::nullopt;
    }
  }
  if (!digits || alpha > 1.0) return std::nullopt;
  return LookColour{{channels[0], channels[1], channels[2]}, alpha};
}

std::optional<WindowLook> readWindowLook(std::string_view styleSheet) {
  // Plain rules nest no deeper than one; the shared limit first, before anything is kept.
  if (!nestingWithin(styleSheet, deepestStyleNesting)) return std::nullopt;
  const std::optional<Rules> rules = readRules(styleSheet);
  if (!rules) return std::nullopt;
  RuleReader read(*rules);
  WindowLook look;

  // Every property is read before any test, so ok() covers all of them.
  const auto windowColour = read.colour(windowRule, "background-color");
  const auto panel = read.picture(windowRule);
  const auto glass = read.picture(glassRule);
  const auto clearGlass = read.picture(clearGlassRule);
  const auto clearGlassColour = read.colour(clearGlassRule, "background-color");

  const auto labelText = read.colour("label", "color");
  const auto labelShadow = read.shadow("scrolledwindow label");
  const auto labelPadding = read.length("scrolledwindow label", "padding-left");

  const auto button = read.picture("button");
  const auto hover = read.picture("button:hover");
  const auto pressed = read.picture("button:active");
  // The text's own rule wins over the button's, as GTK gives it the label's.
  auto buttonText = read.colour("button label", "color");
  if (!buttonText) buttonText = read.colour("button", "color");
  const auto buttonShadow = read.shadow("button label");
  const auto buttonPadding = read.padding("button");
  const auto pressedPadding = read.padding("button:active");
  const auto radius = read.length("button", "border-radius");
  const auto focusColour = read.colour("button", "outline-color");
  const auto focusOffset = read.length("button", "outline-offset");
  const auto focusWidth = read.length("button", "outline-width");
  const auto focusRadius = read.length("button", "-gtk-outline-radius");

  const auto edge = read.edgeColours(".skin-sunken-edge");

  // A look needs a window colour and picture, a label colour, a button picture, a button text
  // colour and the sunken edge's colours.
  if (!read.ok() || !windowColour || !panel || !labelText || !button || !buttonText || !edge)
    return std::nullopt;
  look.windowColour = *windowColour;
  look.panelPicture = *panel;
  // Fallbacks chain: clear glass uses glass, which uses the panel; hover and pressed reuse the
  // button picture.
  look.glassPicture = glass.value_or(*panel);
  look.clearGlassPicture = clearGlass.value_or(look.glassPicture);
  look.clearGlassColour = clearGlassColour.value_or(*windowColour);
  look.labelText = *labelText;
  look.labelShadow = labelShadow;
  look.labelPaddingLeft = std::max(0, labelPadding.value_or(0));
  look.buttonPicture = *button;
  look.hoverPicture = hover.value_or(*button);
  look.pressedPicture = pressed.value_or(*button);
  look.buttonText = *buttonText;
  look.buttonShadow = buttonShadow;
  // Only the top [0] and bottom [2] sides are kept, with negatives raised to 0. Pressed padding
  // defaults to the unpressed one.
  const std::array<int, 4> padding = buttonPadding.value_or(std::array<int, 4>{});
  look.buttonPaddingTop = std::max(0, padding[0]);
  look.buttonPaddingBottom = std::max(0, padding[2]);
  const std::array<int, 4> whenPressed = pressedPadding.value_or(padding);
  look.pressedPaddingTop = std::max(0, whenPressed[0]);
  look.pressedPaddingBottom = std::max(0, whenPressed[2]);
  look.buttonRadius = std::max(0, radius.value_or(0));
  // The focus outline takes the button's text colour when none is given.
  look.focusColour = focusColour.value_or(*buttonText);
  // A negative offset draws the outline's outer side that far inside the edge.
  look.focusWidth = std::max(1, focusWidth.value_or(1));
  // With the defaults, offset −2 and width 1, the inset is max(0, 2 − 1) = 1. Offset −4 with width
  // 2 gives 2, and any positive offset gives 0.
  look.focusInset = std::max(0, -focusOffset.value_or(-2) - look.focusWidth);
  look.focusRadius = std::max(0, focusRadius.value_or(0));
  look.edgeTop = (*edge)[0];
  look.edgeRight = (*edge)[1];
  look.edgeBottom = (*edge)[2];
  look.edgeLeft = (*edge)[3];
  return look;
}

}  // namespace tibbo::skin
