#pragma once
// The pet window's layout and the texts it shows: sizes and places in template pixels. Header
// only, so that the program, the skin preview and the artwork generator (which draws the
// skins' panels and buttons to these sizes) all read the one layout without linking anything.
#include "data/picture_sizes.h"

namespace tibbo::data {

inline constexpr int petWindowWidth = 317;   // the template is 320; the stage's three
inline constexpr int petWindowHeight = 547;  // rightmost columns stay hidden
// The window is drawn up as wide as the stage, and centred by that width.
inline constexpr int petTemplateWidth = stagePictureWidth;

// A control's place in window coordinates.
struct ControlPlace {
  int left, top, width, height;
};
// The stage shows its picture whole at the top; the label (on its plate) and the button
// share the strip under it.
inline constexpr ControlPlace stagePlace{0, 0, stagePictureWidth, stagePictureHeight};
inline constexpr ControlPlace closeButtonPlace{169, 488, 144, 55};
inline constexpr ControlPlace identificationLabelPlace{0, stagePictureHeight, 168, 64};
inline constexpr const char* closeButtonText = "Quisa";

inline constexpr const char* petTitle = "Ormelle的大猫 Tibbo";
// Three lines; the one-line label shows them side by side.
inline constexpr const char* identificationText =
    "Ormelle的大猫 Tibbo\r\n"
    "(C) 2026 the Tibbo project, some rights reserved\r\n"
    "hello@tibbo.example.org";

inline constexpr const char* petWebAddress = "https://tibbo.example.org/";

}  // namespace tibbo::data
