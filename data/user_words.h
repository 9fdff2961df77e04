#pragma once
// The words the pet shows in the user's language: its menu and its About box, in English as
// the catalogues (po/) know them. Where they are shown, platform::translated() gives them in
// the user's language.
//
// po/update.sh takes every text in this file into po/tibbo.pot, so it holds nothing but
// such words; a comment just above a text reaches the translators.
#include <array>

namespace tibbo::data::words {

// The menu.
inline constexpr const char* play = "Play";
inline constexpr const char* sound = "Sound";
inline constexpr const char* keepOnTop = "Keep on top";
inline constexpr const char* rememberPlace = "Remember where I put it";
inline constexpr const char* startWithDesktop = "Start with the desktop";
inline constexpr const char* aboutTibbo = "About Tibbo";
inline constexpr const char* quit = "Quit";

// The body parts under Play, by region number less one (data::bodyRegions' order); left and
// right as the viewer sees them, as in the regions' table.
inline constexpr std::array<const char*, 17> bodyPartNames = {
    "Left paw",
    "Chest",
    "Tail",
    "Mouth",
    "Bottom",
    "Right foot",
    "Left foot",
    "Nose",
    "Forehead",
    "Right paw",
    "Left eye",
    "Right eye",
    "Belly",
    "Left cheek",
    "Right cheek",
    // Translators: the top of the cat's head, on the viewer's left.
    "Left side of the head",
    // Translators: the top of the cat's head, on the viewer's right.
    "Right side of the head",
};

// The About box.
inline constexpr const char* aboutSummary =
    "A grey tabby cat that lives in a small window on the desktop.";
// Translators: %s is the version number, such as 0.1.0.
/* xgettext:c-format */
inline constexpr const char* versionLine = "Version %s";
inline constexpr const char* licenceLine =
    "Free software under the MIT licence: anyone may use, copy, change and share it. "
    "It comes with no warranty.";
inline constexpr const char* closeAbout = "Close";

}  // namespace tibbo::data::words
