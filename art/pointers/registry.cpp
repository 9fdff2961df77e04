/*
 * Turns a pointer picture number into its drawing: the table entry with that number gives the name
 * and hotspot, and the name picks the drawing function from the list here, so numbers and drawings
 * meet only through the table's names.
 */
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/pointer_pictures.h"

#include "art/pointers/pictures.h"
#include "art/pointers/pointers.h"

namespace tibbo::art {
namespace {

struct Drawing {
  std::string_view name;  // as in the table
  Surface (*draw)(Point hot);
};

// Names must match the table's spelling exactly, such as "ok-hand", or the lookup throws.
constexpr Drawing kDrawings[] = {
    {"cleaver", pointers::cleaver},   {"skull", pointers::skull},
    {"ladybird", pointers::ladybird}, {"handshake", pointers::handshake},
    {"cup", pointers::cup},           {"dung", pointers::dung},
    {"flick", pointers::flick},       {"bomb", pointers::bomb},
    {"football", pointers::football}, {"sword", pointers::sword},
    {"penguin", pointers::penguin},   {"ok-hand", pointers::ok_hand},
};
}  // namespace

Surface draw_pointer_picture(int number) {
  for (const auto& picture : tibbo::data::pointerPictures) {
    if (picture.number != number) continue;
    // Adding 0.5 passes the centre of the hotspot pixel, as the drawing functions expect.
    for (const Drawing& drawing : kDrawings)
      if (drawing.name == picture.name)
        return drawing.draw({picture.hotspotX + 0.5, picture.hotspotY + 0.5});
    throw std::runtime_error("no drawing for the pointer picture " + std::string(picture.name));
  }
  throw std::runtime_error("no pointer picture number " + std::to_string(number));
}

}  // namespace tibbo::art
