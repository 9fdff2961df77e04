#pragma once
// The cat's body parts under the mouse: a left-button press on one starts its action,
// a press on the room around the cat picks the window up, and the hover timer shows the
// part's little picture as the pointer.
#include "behaviour/pet_host.h"
#include "behaviour/scheduler.h"

namespace tibbo {

// The stage's left-button press, at (x, y) inside the stage's edge. The first region (in
// click order) that holds the point asks the scheduler for its action, the mouth one of
// drinking or eating at random; while an action plays, a press on a region is ignored. A
// press on no region, busy or not, carries the window if it is dragged.
void onStageLeftButtonPressed(Scheduler& cat, int x, int y);

// Region `number` (1..17) played as a left-button press on it plays it: its action, the
// mouth one of drinking or eating at random; nothing while an action plays, or for a number
// that is no region.
void playBodyPart(Scheduler& cat, int number);

// Every tick of the hover timer, busy or not: the pointer's place in the window, tested
// feet first, sets the stage's pointer to that part's picture, or to the hand.
void onHoverTick(PetHost& host);

}  // namespace tibbo
