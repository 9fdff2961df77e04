#pragma once
#include "data/window_layout.h"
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

// The layout and the texts are data (data/window_layout.h), read by the skin preview and
// the artwork too; the program's code knows them by these names.
using data::closeButtonPlace;
using data::closeButtonText;
using data::ControlPlace;
using data::identificationLabelPlace;
using data::identificationText;
using data::petTemplateWidth;
using data::petTitle;
using data::petWebAddress;
using data::petWindowHeight;
using data::petWindowWidth;

// The window as it is drawn up: size, caption, icon and the controls at their places.
const platform::WindowTemplate& petWindowTemplate();

}  // namespace tibbo
