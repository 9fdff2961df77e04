// The style sheet of one skin: GTK CSS naming the pictures of pictures.h.
#pragma once

#include <string>

#include "art/skins/looks.h"

namespace tibbo::art::skins {

std::string skin_style_sheet(const Look& look, int number);

}  // namespace tibbo::art::skins
