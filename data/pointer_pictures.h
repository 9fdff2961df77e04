#pragma once
// The twelve pointer pictures that the cat's body parts show under the mouse: what each
// one shows and where its hotspot lies. The pictures themselves are drawn by art/ as
// cursor files and carried inside the program (data/embedded.h).
#include <array>
#include <string_view>

namespace tibbo::data {

// Every pointer picture is a cursor file with one 128 by 128 image, 8 bits per pixel with
// a 256-colour palette and a 1-bit mask: 6 + 16 + 40 + 1024 + 16384 + 2048 bytes.
inline constexpr int pointerPictureSide = 128;
inline constexpr std::size_t pointerPictureFileBytes = 19518;
inline constexpr int pointerPictureCount = 12;
// The number that the behaviour writes to the stage, as its 4 bytes, for the pointing hand
// in place of a picture.
inline constexpr int handPointerNumber = 14;

struct PointerPicture {
  int number;              // 1..12
  int hotspotX, hotspotY;  // pixels from the image's top-left corner
  std::string_view name;   // a short name, used for file names
  std::string_view shows;  // what the picture shows, and the feature the hotspot is on
};

// clang-format off
inline constexpr std::array<PointerPicture, pointerPictureCount> pointerPictures = {{
    { 1, 53, 59, "cleaver",   "a butcher's cleaver with drops of blood under the blade; hotspot at the blade's front corner"},
    { 2, 53, 55, "skull",     "a white skull seen from the front, with a small blue square outline at its upper left on the hotspot"},
    { 3, 63, 56, "ladybird",  "a ladybird seen from above; hotspot between its antennae"},
    { 4, 62, 54, "handshake", "two hands clasped in a handshake, with a small red mark above them on the hotspot"},
    { 5, 63, 58, "cup",       "a steaming cup on a saucer; hotspot at the middle of the cup's rim"},
    { 6, 63, 58, "dung",      "a coiled brown pile of dung with stink lines; hotspot at its tip"},
    { 7, 72, 64, "flick",     "a closed hand with the index finger stretched out and its tip crooked up, as if to flick; hotspot at the fingertip"},
    { 8, 67, 58, "bomb",      "a round black bomb with a burning fuse; hotspot at the fuse"},
    { 9, 63, 63, "football",  "a black-and-white football; hotspot at its centre"},
    {10, 68, 55, "sword",     "a short sword pointing up to the right, its blade streaked with blood; hotspot beside the blade near its point"},
    {11, 62, 59, "penguin",   "a small penguin with a red scarf; hotspot on its face"},
    {12, 54, 68, "ok-hand",   "a hand making the \"OK\" sign; hotspot at the left edge of the ring"},
}};
// clang-format on

}  // namespace tibbo::data
