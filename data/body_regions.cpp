#include "data/body_regions.h"

namespace tibbo::data {

// clang-format off
const std::array<BodyRegion, 17> bodyRegions = {{
    // no  part            x >  x <   y >  y <  action      pointer picture
    {  1, "paw L",          91, 122, 284, 319,  1,          2},   // scratch; skull
    {  2, "chest",         126, 193, 281, 335,  3,          3},   // cymbal; ladybird
    {  3, "tail",          205, 237, 365, 435,  2,          4},   // angry tail; handshake
    {  4, "mouth",         125, 204, 208, 238,  drinkOrEat, 5},   // drink or eat; cup
    {  5, "bottom",        127, 184, 390, 440,  6,          6},   // fart; dung
    {  6, "foot R",        163, 200, 440, 464,  7,          1},   // left foot tap; cleaver
    {  7, "foot L",        115, 153, 442, 464,  8,          1},   // right foot tap; cleaver
    {  8, "nose",          140, 188, 177, 200, 13,          7},   // sneeze; flicking finger
    {  9, "forehead",      146, 177, 107, 131, 10,          8},   // knockout; bomb
    { 10, "paw R",         197, 220, 274, 308, 11,          9},   // listen; football
    { 11, "eye L",         115, 146, 139, 170, 12,         10},   // pie; sword
    { 12, "eye R",         174, 206, 142, 170, 12,         10},   // pie; sword
    { 13, "belly",         141, 185, 343, 382, 14,         10},   // stomach; sword
    { 14, "cheek L",        82, 121, 177, 220,  9,         11},   // happy; penguin
    { 15, "cheek R",       190, 230, 175, 207, 15,         11},   // happy, simply; penguin
    { 16, "head L",         73, 106, 108, 158, 16,         12},   // talk; OK hand
    { 17, "head R",        210, 238, 109, 161, 17,         12},   // yawn; OK hand
}};
// clang-format on

const BodyRegion* findRegion(int number) {
  if (number < 1 || number > static_cast<int>(bodyRegions.size())) return nullptr;
  return &bodyRegions[static_cast<std::size_t>(number - 1)];
}

}  // namespace tibbo::data
