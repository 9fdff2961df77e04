/*
 * Maps pointer picture numbers 1..12 to the cursor files carried in the program, handing each out
 * with its head stripped by carriedFileBytes.
 */
#include <array>

#include "data/embedded.h"
#include "data/pointer_pictures.h"

namespace tibbo::data {

// Generated from art/'s cursor files, each behind the head of a carried file.
extern const std::uint8_t pointerPicture01[], pointerPicture02[], pointerPicture03[],
    pointerPicture04[], pointerPicture05[], pointerPicture06[], pointerPicture07[],
    pointerPicture08[], pointerPicture09[], pointerPicture10[], pointerPicture11[],
    pointerPicture12[];

namespace {

// Indexed by picture number less one, so the order here must follow the numbers in
// pointerPictures.
const std::array<const std::uint8_t*, pointerPictureCount> carriedPointerPictures = {
    pointerPicture01, pointerPicture02, pointerPicture03, pointerPicture04,
    pointerPicture05, pointerPicture06, pointerPicture07, pointerPicture08,
    pointerPicture09, pointerPicture10, pointerPicture11, pointerPicture12};

}  // namespace

std::span<const std::uint8_t> pointerPictureFile(int number) {
  if (number < 1 || number > pointerPictureCount) return {};
  // Number 3 reads index 2, pointerPicture03; numbers outside 1..12, handPointerNumber 14 among
  // them, return empty before any indexing.
  return carriedFileBytes(carriedPointerPictures[static_cast<std::size_t>(number - 1)]);
}

}  // namespace tibbo::data
