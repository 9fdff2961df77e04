#pragma once
// The sounds of the actions, started by the sound-sync timer a fixed time into each.

namespace tibbo {

// The sound-sync timer's tick: stops the timer (one cue per arming), then plays the sounds
// of the action in `currentAction`, in the table's order; the fart draws one of its three
// anew each time.
void soundCue();

}  // namespace tibbo
