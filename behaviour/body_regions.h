#pragma once
// The cat's body parts under the mouse: a left-button press on one starts its action,
// and the hover timer shows the part's little picture as the pointer.

namespace tibbo {

// The stage's left-button press, at (x, y) inside the stage's edge. Ignored while an
// action plays; otherwise the first region (in click order) that holds the point starts
// its action, the mouth one of drinking or eating at random.
void onStageLeftButtonPressed(int x, int y);

// Every tick of the hover timer, busy or not: the pointer's place in the window, tested
// feet first, sets the stage's pointer to that part's picture, or to the hand.
void onHoverTick();

}  // namespace tibbo
