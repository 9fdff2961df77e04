#pragma once
// The font family of the pet window's texts (the caption, the label, the button), which the
// skins name. Its Chinese characters need a font that covers them: the install brings this
// one (Debian's fonts-wqy-microhei).

namespace tibbo::data {

inline constexpr const char* windowFontFamily = "WenQuanYi Micro Hei";

}  // namespace tibbo::data
