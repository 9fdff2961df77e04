// The pictures of one skin, drawn with cairo from its look and kept as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "art/skins/looks.h"
#include "data/picture_sizes.h"
#include "data/window_layout.h"

namespace tibbo::art::skins {

// The strip under the stage that the label and the button sit on: the window template
// below the stage picture. And the button.
inline constexpr int panelWidth = data::stagePictureWidth;
inline constexpr int panelHeight = data::petWindowHeight - data::stagePictureHeight;
inline constexpr int buttonWidth = data::closeButtonPlace.width;
inline constexpr int buttonHeight = data::closeButtonPlace.height;

struct NamedPng {
  std::string name;
  std::vector<std::uint8_t> png;
};

// panel.png, button.png, button-hover.png, button-pressed.png, glass.png (the glass over
// the panel, opaque) and glass-clear.png (the glass alone, to show the desktop through).
std::vector<NamedPng> draw_skin_pictures(const Look& look, int number);

}  // namespace tibbo::art::skins
