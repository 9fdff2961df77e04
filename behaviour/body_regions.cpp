#include "behaviour/body_regions.h"

#include "data/body_regions.h"
#include "data/pointer_pictures.h"

namespace tibbo {
namespace {

int drinkOrEat(PetHost& host) {
  host.seedRandom();
  return host.randomNumber(1, 2) == 1 ? data::action::drink : data::action::eat;
}

}  // namespace

void onStageLeftButtonPressed(Scheduler& cat, int x, int y) {
  for (const data::BodyRegion& region : data::bodyRegions) {
    if (!data::contains(region, x, y)) continue;
    playBodyPart(cat, region.number);
    return;
  }
  // The room around the cat is the window's handle: the frameless window has no other.
  cat.host().carryWindowOnDrag();
}

void playBodyPart(Scheduler& cat, int number) {
  const data::BodyRegion* region = data::findRegion(number);
  if (region == nullptr || cat.busy()) return;
  cat.runAction(region->action == data::drinkOrEat ? drinkOrEat(cat.host()) : region->action);
}

void onHoverTick(PetHost& host) {
  static const Bytes handPointer = intToBytes(data::handPointerNumber);
  const ScreenPoint mouse = host.mousePosition();
  const ScreenPoint window = host.petWindowPlace();
  // Window coordinates: one more in each direction than the stage's inside, which the
  // click uses, so along the left and top bounds the picture shows a pixel early.
  const int x = mouse.x - window.x;
  const int y = mouse.y - window.y;
  for (int number : data::hoverOrder) {
    const data::BodyRegion& region = *data::findRegion(number);
    if (data::contains(region, x, y)) {
      host.setStagePointer(host.pointerPicture(region.pointerPicture));
      return;
    }
  }
  host.setStagePointer(handPointer);
}

}  // namespace tibbo
