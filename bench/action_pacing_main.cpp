// The pet, except that its first activation plays the longest action (drink, 81 frames)
// before it settles into blinking. `action_pacing.py` watches it from outside.
#include "app/pet_window.h"
#include "behaviour/scheduler.h"
#include "data/body_regions.h"

namespace {

void playDrinkFirst() { tibbo::runAction(tibbo::data::action::drink); }

}  // namespace

int main() { return tibbo::programStart(playDrinkFirst); }
