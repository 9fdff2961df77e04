// The pet, except that its first activation plays the longest action (drink, 81 frames)
// before it settles into blinking. `action_pacing.py` watches it from outside.
#include "app/pet_window.h"
#include "behaviour/scheduler.h"

namespace {
constexpr int drinkAction = 4;

void playDrinkFirst() { tibbo::runAction(drinkAction); }
}  // namespace

int main() { return tibbo::programStart(playDrinkFirst); }
