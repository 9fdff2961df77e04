/*
 * Builds one skin's GTK style sheet as text from its look, pointing at the pictures that
 * pictures.h draws by file name. Colours from the look become either #rrggbb or rgba() strings
 * through the small helpers, and text shadows are chosen by how bright the text colour is. The
 * result covers the main window's panel, the label, the button in each state, the sunken stage
 * edge and two glass variants that layer on top through extra window classes.
 */
#include "art/skins/style_sheet.h"

#include <algorithm>
#include <cstdio>

#include "art/skins/pictures.h"
#include "data/window_font.h"

namespace tibbo::art::skins {
namespace {

// Colours are written as the engine can shift them: #rrggbb, or rgba() with integers.
std::string hex(unsigned colour) {
  char text[8];
  // The mask keeps the low 24 bits and %06x zero-pads them, so 0x00ff00 gives "#00ff00"; eight
  // bytes hold '#', six digits and the terminator.
  std::snprintf(text, sizeof text, "#%06x", colour & 0xffffff);
  return text;
}

std::string rgba(unsigned colour, double alpha) {
  char text[40];
  // For example, 0x336699 at alpha 0.75 gives "rgba(51, 102, 153, 0.75)".
  std::snprintf(text, sizeof text, "rgba(%u, %u, %u, %.2f)", (colour >> 16) & 0xff,
                (colour >> 8) & 0xff, colour & 0xff, alpha);
  return text;
}

double luminance(unsigned colour) {
  // Weighted sum of the channels scaled to 0..1: white gives 1.0, pure green 0.7152, pure blue
  // 0.0722.
  return (0.2126 * ((colour >> 16) & 0xff) + 0.7152 * ((colour >> 8) & 0xff) +
          0.0722 * (colour & 0xff)) /
         255.0;
}

// Text on a light ground gets a light line under it; on a dark one, a dark line.
std::string engraving(unsigned text) {
  // Text below half brightness counts as dark, so it gets a white line; brighter text gets a black
  // one.
  return luminance(text) < 0.5 ? rgba(0xffffff, 0.55) : rgba(0x000000, 0.45);
}

}  // namespace

std::string skin_style_sheet(const Look& look, int number) {
  const std::string fonts = "\"" + std::string(data::windowFontFamily) + "\", sans-serif";
  const int radius = static_cast<int>(look.radius);
  std::string css;
  css += "/* Skin " + std::to_string(number) + ", " + look.name + " */\n\n";
  css += "/* The strip under the stage: the panel, drawn to its height, at the bottom. */\n";
  // The two :not() filters keep dialogs and popups on their default look.
  css += "window:not(.dialog):not(.popup) {\n";
  css += "  background-color: " + hex(look.panelBottom) + ";\n";
  // The image sits at the bottom without repeating; any height above it shows the panelBottom
  // colour.
  css += "  background-image: url(\"panel.png\");\n";
  css += "  background-repeat: no-repeat;\n";
  css += "  background-position: left bottom;\n";
  css += "}\n\n";
  css += "/* The box that clips the label shows the panel through it. */\n";
  css += "scrolledwindow, viewport {\n";
  css += "  background-color: transparent;\n";
  css += "  background-image: none;\n";
  css += "  border-style: none;\n";
  css += "  box-shadow: none;\n";
  css += "}\n\n";
  css += "label {\n";
  css += "  color: " + hex(look.text) + ";\n";
  css += "  font-family: " + fonts + ";\n";
  css += "}\n\n";
  css += "scrolledwindow label {\n";
  css += "  padding-left: 11px;\n";
  css += "  font-size: 9pt;\n";
  css += "  text-shadow: 0 1px " + engraving(look.text) + ";\n";
  css += "}\n\n";
  css += "/* The button, a picture for each state; its shadow takes the bottom 3 pixels. The\n";
  css += "   ring of keyboard focus is a thin line inside the rim; hovering lights the rim. */\n";
  css += "button {\n";
  css += "  color: " + hex(look.buttonText) + ";\n";
  css += "  background-color: transparent;\n";
  css += "  background-image: url(\"button.png\");\n";
  css += "  background-size: 100% 100%;\n";
  css += "  background-repeat: no-repeat;\n";
  css += "  border-style: none;\n";
  css += "  border-radius: " + std::to_string(radius) + "px;\n";
  css += "  box-shadow: none;\n";
  css += "  padding: 0 0 3px 0;\n";
  css += "  outline-color: " + rgba(look.buttonText, 0.75) + ";\n";
  css += "  outline-style: solid;\n";
  css += "  outline-width: 1px;\n";
  css += "  outline-offset: -6px;\n";
  // The focus ring sits 6px inside the rim, so its corners shrink by 4px but never below 2px: a
  // radius of 10 gives 6px, 5 gives 2px.
  css += "  -gtk-outline-radius: " + std::to_string(std::max(2, radius - 4)) + "px;\n";
  css += "  -gtk-icon-shadow: none;\n";
  css += "  transition: all 120ms ease-out;\n";
  css += "}\n\n";
  css += "button label {\n";
  css += "  color: " + hex(look.buttonText) + ";\n";
  css += "  font-family: " + fonts + ";\n";
  css += "  font-weight: bold;\n";
  css += "  font-size: 10pt;\n";
  css += "  text-shadow: 0 1px " + engraving(look.buttonText) + ";\n";
  css += "}\n\n";
  css += "button:hover {\n";
  css += "  background-image: url(\"button-hover.png\");\n";
  css += "}\n\n";
  css += "button:active, button:checked {\n";
  css += "  background-image: url(\"button-pressed.png\");\n";
  // The vertical padding still totals 3px as in the normal state, but the label drops 2px so the
  // press looks sunk.
  css += "  padding: 2px 0 1px 0;\n";
  css += "  transition: none;\n";
  css += "}\n\n";
  css += "/* The stage's sunken edge: dark above and left, light below and right. */\n";
  css += ".skin-sunken-edge {\n";
  css += "  border-style: solid;\n";
  css += "  border-width: 1px;\n";
  // CSS order is top, right, bottom, left, so top and left get the dark colour.
  css += "  border-color: " + hex(look.edgeDark) + " " + hex(look.edgeLight) + " " +
         hex(look.edgeLight) + " " + hex(look.edgeDark) + ";\n";
  css += "}\n\n";
  css += "/* Glass: frosted over the panel where the window cannot show the desktop, */\n";
  css += "window.skin-glass:not(.dialog):not(.popup) {\n";
  css += "  background-image: url(\"glass.png\");\n";
  css += "}\n\n";
  css += "/* and clear over the desktop where it can. */\n";
  css += "window.skin-glass.skin-see-through:not(.dialog):not(.popup) {\n";
  // Alpha 0 keeps the background colour fully transparent, so only glass-clear.png is drawn over
  // the desktop.
  css += "  background-color: " + rgba(look.glassTint, 0.0) + ";\n";
  css += "  background-image: url(\"glass-clear.png\");\n";
  css += "}\n";
  return css;
}

}  // namespace tibbo::art::skins
