#include "data/body_regions.h"

namespace tibbo::data {

// clang-format off
const std::array<BodyRegion, 17> bodyRegions = {{
    // no  part            x >  x <   y >  y <  action               pointer picture
    {  1, "paw L",          91, 122, 284, 319, action::scratch,     2},   // skull
    {  2, "chest",         126, 193, 281, 335, action::cymbal,      3},   // ladybird
    {  3, "tail",          205, 237, 365, 435, action::angryTail,   4},   // handshake
    {  4, "mouth",         125, 204, 208, 238, drinkOrEat,          5},   // cup
    {  5, "bottom",        127, 184, 390, 440, action::fart,        6},   // dung
    {  6, "foot R",        163, 200, 440, 464, action::footLeft,    1},   // cleaver
    {  7, "foot L",        115, 153, 442, 464, action::footRight,   1},   // cleaver
    {  8, "nose",          140, 188, 177, 200, action::sneeze,      7},   // flicking finger
    {  9, "forehead",      146, 177, 107, 131, action::knockout,    8},   // bomb
    { 10, "paw R",         197, 220, 274, 308, action::listen,      9},   // football
    { 11, "eye L",         115, 146, 139, 170, action::pie,         10},   // sword
    { 12, "eye R",         174, 206, 142, 170, action::pie,         10},   // sword
    { 13, "belly",         141, 185, 343, 382, action::stomach,     10},   // sword
    { 14, "cheek L",        82, 121, 177, 220, action::happy,       11},   // penguin
    { 15, "cheek R",       190, 230, 175, 207, action::happySimple, 11},   // penguin
    { 16, "head L",         73, 106, 108, 158, action::talk,        12},   // OK hand
    { 17, "head R",        210, 238, 109, 161, action::yawn,        12},   // OK hand
}};
// clang-format on

const BodyRegion* findRegion(int number) {
  if (number < 1 || number > static_cast<int>(bodyRegions.size())) return nullptr;
  return &bodyRegions[static_cast<std::size_t>(number - 1)];
}

}  // namespace tibbo::data
