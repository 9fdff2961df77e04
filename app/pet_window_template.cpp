/*
 * Builds the pet window's template once, on the first call: the caption, the size, the icon and
 * six controls placed by the data layout. Accessibility texts are then added to the stage and the
 * close button. Controls carry the name constants from the header, by which the event handlers and
 * the host address them.
 */
#include "app/pet_window_template.h"

#include "data/embedded.h"
#include "data/picture_sizes.h"

namespace tibbo {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::WindowTemplate;

namespace {

// The hover timer ticks every 100 ms. The sound-sync timer starts at period 0 and gets its period
// later through setSoundSyncPeriod.
constexpr int hoverPeriodMs = 100;

WindowTemplate makeTemplate() {
  WindowTemplate window;
  window.name = petWindowName;
  // The caption is the title, two spaces, then the web address.
  window.caption = std::string(petTitle) + "  " + petWebAddress;
  // This is the template width; the created handler then sets the window to petWindowWidth.
  window.width = petTemplateWidth;
  window.height = petWindowHeight;
  window.iconRgb = data::petIconRgb;
  window.iconSide = data::iconSide;
  constexpr ControlPlace button = closeButtonPlace;
  constexpr ControlPlace label = identificationLabelPlace;
  constexpr ControlPlace stage = data::stagePlace;
  // clang-format off
  //                           kind                          name                     left         top         width         height         text
  window.controls = {
      ControlTemplate{ControlKind::button,          closeButtonName,         button.left, button.top, button.width, button.height, closeButtonText},
      ControlTemplate{ControlKind::label,           identificationLabelName, label.left,  label.top,  label.width,  label.height,  identificationText},
      ControlTemplate{ControlKind::timer,           hoverTimerName,          0,           0,          0,            0,             "", hoverPeriodMs},
      ControlTemplate{ControlKind::timer,           soundSyncTimerName,      0,           0,          0,            0,             "", 0},
      ControlTemplate{ControlKind::animationObject, catSpriteTemplateName,   3,           3,          24,           24,            ""},
      ControlTemplate{ControlKind::animationBox,    stageName,               stage.left,  stage.top,  stage.width,  stage.height,  "", 0,
                      data::stageBackgroundJpeg, data::stageBackgroundJpegSize},
  };
  // clang-format on
  for (ControlTemplate& control : window.controls) {
    // Controls are matched by name; every other control keeps its default accessibility texts.
    if (control.name == stageName) {
      control.accessibleName = "Tibbo, the cat";
      control.accessibleDescription =
          "A grey tabby on its stage. Click a part of its body and it plays a little scene.";
    } else if (control.name == closeButtonName) {
      control.accessibleDescription = "Closes the pet";
    }
  }
  return window;
}

}  // namespace

const WindowTemplate& petWindowTemplate() {
  // A function-local static, so it is built once, with initialisation the language makes
  // thread-safe. The returned reference stays valid for the rest of the program.
  static const WindowTemplate window = makeTemplate();
  return window;
}

}  // namespace tibbo
