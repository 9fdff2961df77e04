#pragma once
// The sounds of the actions, started by the sound-sync timer a fixed time into each.
#include <string>

#include "behaviour/pet_host.h"

namespace tibbo {

// The sound-sync timer's tick: stops the timer (one cue per arming), then plays the sounds
// of `action` (the scheduler's current one) from `soundsDir`, in the table's order; the fart
// draws one of its three anew each time.
void soundCue(PetHost& host, const std::string& soundsDir, int action);

}  // namespace tibbo
