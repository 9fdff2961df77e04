#pragma once
// What a skin's style sheet says about the pet's kind of window, read without GTK: for an
// engine that paints the window itself (the Windows one) from the same style sheet GTK
// reads. Only plain rules are understood: a selector list, then `name: value;` pairs.
// Comments are skipped; anything nested, an at-rule or an unclosed block refuses the sheet.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "skin/skin_style.h"

namespace tibbo::skin {

struct LookColour {
  Rgb8 rgb{0, 0, 0};
  double alpha = 1.0;  // 0..1
};

// A line of text's shadow: how far down it falls, and its colour.
struct TextShadow {
  int down = 0;
  LookColour colour;
};

struct WindowLook {
  // The window: its colour, and the panel picture drawn at its natural size at the bottom
  // left. With the glass on, the frosted panel replaces it, or the clear glass where the
  // desktop can show through.
  LookColour windowColour;
  std::string panelPicture;
  std::string glassPicture;       // the panel's when the skin has none
  std::string clearGlassPicture;  // the frosted one's when the skin has none
  // The window's colour under the clear glass (see-through where its alpha is low); the
  // window's own when the skin gives none.
  LookColour clearGlassColour;

  // The label on the panel: its text colour, shadow and left padding.
  LookColour labelText;
  std::optional<TextShadow> labelShadow;
  int labelPaddingLeft = 0;

  // The button: a picture for each state, stretched over it; its text; the room the
  // picture's shadow takes below the text, and how far the text drops when pressed.
  std::string buttonPicture, hoverPicture, pressedPicture;
  LookColour buttonText;
  std::optional<TextShadow> buttonShadow;
  int buttonPaddingTop = 0, buttonPaddingBottom = 0;
  int pressedPaddingTop = 0, pressedPaddingBottom = 0;
  int buttonRadius = 0;
  // The keyboard focus ring: a line this wide, this far inside the button's edge.
  LookColour focusColour;
  int focusWidth = 1;
  int focusInset = 0;
  int focusRadius = 0;

  // The stage's sunken edge, one pixel each side.
  LookColour edgeTop, edgeRight, edgeBottom, edgeLeft;
};

// nullopt when the sheet cannot be read as plain rules, or gives no window panel, no
// button pictures or colours, no label colour or no sunken edge.
std::optional<WindowLook> readWindowLook(std::string_view styleSheet);

// "#rrggbb" or "rgba(r, g, b, a)"; nullopt otherwise.
std::optional<LookColour> readLookColour(std::string_view text);

}  // namespace tibbo::skin
