// The thirty-three skins' looks: a palette, a texture and a few shapes each. The pictures
// and the style sheet of a skin are drawn from its look alone.
#pragma once

#include <array>

#include "data/embedded.h"

namespace tibbo::art::skins {

enum class Texture {
  smooth,   // the gradient alone
  wood,     // long grain with a few knots
  linen,    // a fine woven cross
  brushed,  // fine horizontal streaks
  stripes,  // soft diagonal bands
  dots,     // a quiet polka grid
  marble,   // veins through a pale stone
  paper,    // speckles and fibres
  weave,    // a coarse basket weave
  stars,    // a night sky's scattered points
};

// What runs along the panel under the stage's edge.
enum class Trim {
  none,
  braid,   // a braided band like the rug's: button, trim, plate and panel colours in turn
  stitch,  // a seam of thread around the panel and the plate
  gilt,    // a fine gold line, and gold round the plate
  beads,   // a row of small pearls
};

// Colours as 0xRRGGBB.
struct Look {
  const char* name;
  Texture texture;
  double textureStrength;  // 0..1
  unsigned panelTop, panelBottom;
  unsigned plate;  // the recessed plate behind the label
  unsigned text;   // the label's text
  unsigned buttonTop, buttonBottom, buttonBorder, buttonText;
  Texture buttonTexture;
  unsigned accent;               // hover glow and the keyboard focus ring
  unsigned edgeDark, edgeLight;  // the stage's sunken edge
  unsigned glassTint;            // what the glass panel is tinted with
  unsigned glow;                 // a lamp's light falling on the panel from the left
  double glowStrength;
  double radius;  // the button's corners
  Trim trim;
  unsigned trimColour;
};

// One look for each skin the program carries; skin n is looks()[n - 1].
inline constexpr int skinCount = data::skinCount;
const std::array<Look, skinCount>& looks();

}  // namespace tibbo::art::skins
