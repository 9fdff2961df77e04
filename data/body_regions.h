#pragma once
// The cat's body parts: where a click starts an action and where the pointer turns into
// a little picture. The one place that knows these rectangles; the behaviour, the
// artwork's overlay and the tests all read them from here.
#include <array>
#include <string_view>

#include "data/action_table.h"

namespace tibbo::data {

// Regions 1..17. A region is an open rectangle in stage pixels: a point lies inside when
// left < x < right and top < y < bottom; a point on a bound is outside.
struct BodyRegion {
  int number;
  std::string_view part;  // the part it covers, left and right as the viewer sees them
  int left, right, top, bottom;
  int action;          // the action a click starts; drinkOrEat: drink or eat at random
  int pointerPicture;  // 1..12, a row of pointerPictureTable
};

// The mouth's action: action::drink or action::eat, chosen at each click.
inline constexpr int drinkOrEat = -1;

// Click order: the regions' own order.
extern const std::array<BodyRegion, 17> bodyRegions;

// The hover test looks at the feet first, then the rest in click order.
inline constexpr std::array<int, 17> hoverOrder = {6,  7,  1,  2,  3,  4,  5,  8, 9,
                                                   10, 11, 12, 13, 14, 15, 16, 17};

// True when (x, y) lies strictly inside the region.
constexpr bool contains(const BodyRegion& region, int x, int y) {
  return x > region.left && x < region.right && y > region.top && y < region.bottom;
}

// The region with this number (1..17), or nullptr.
const BodyRegion* findRegion(int number);

}  // namespace tibbo::data
