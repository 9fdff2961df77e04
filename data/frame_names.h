#pragma once
// Where the frames the pet shows lie and what their files are called. art/ writes them
// under these names and behaviour/ reads them back, so neither spells a name itself.
#include <string>
#include <string_view>

namespace tibbo::data {

// The folders beside the program: every frame, and every sound.
inline constexpr std::string_view animationsFolder = "animations";
inline constexpr std::string_view soundsFolder = "sounds";

// Frame `number` (1..99) of an action's series, relative to the animations folder: the
// row's folder and prefix (data/action_table.h), two digits, ".jpg".
std::string actionFrameName(std::string_view framePrefix, int number);

}  // namespace tibbo::data
