#pragma once
#include "data/picture_sizes.h"
#include "platform/window_template.h"

namespace tibbo {

// The names of the pet window and its controls.
inline constexpr const char* petWindowName = "窗口";
inline constexpr const char* closeButtonName = "按钮2";
inline constexpr const char* identificationLabelName = "标签1";
inline constexpr const char* hoverTimerName = "时钟1";
inline constexpr const char* soundSyncTimerName = "声音同步时钟";
inline constexpr const char* catSpriteTemplateName = "动画物体";
inline constexpr const char* stageName = "动画框";

inline constexpr int petWindowWidth = 317;   // the template is 320; the stage's three
inline constexpr int petWindowHeight = 547;  // rightmost columns stay hidden
// The window is drawn up as wide as the stage, and centred by that width.
inline constexpr int petTemplateWidth = data::stagePictureWidth;

// A control's place in window coordinates.
struct ControlPlace {
  int left, top, width, height;
};
// The label and the button share the strip under the stage.
inline constexpr ControlPlace closeButtonPlace{169, 488, 144, 55};
inline constexpr ControlPlace identificationLabelPlace{0, data::stagePictureHeight, 168, 64};
inline constexpr const char* closeButtonText = "Quisa";

inline constexpr const char* petTitle = "Ormelle的大猫 Tibbo";
// Three lines; the one-line label shows them side by side.
inline constexpr const char* identificationText =
    "Ormelle的大猫 Tibbo\r\n"
    "(C) 2026 the Tibbo project, some rights reserved\r\n"
    "hello@tibbo.example.org";

inline constexpr const char* petWebAddress = "https://tibbo.example.org/";

// The window as it is drawn up: size, caption, icon and the controls at their places.
const platform::WindowTemplate& petWindowTemplate();

}  // namespace tibbo
