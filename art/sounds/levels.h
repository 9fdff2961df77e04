// Loudness of a sound over its active part, and the levelling that makes the set even.
#pragma once

#include "art/sounds/synth.h"

namespace tibbo::sounds {

// RMS over the 20 ms blocks within 30 dB of the loudest block (the sound's active part).
double active_rms(const Buffer& b);
double peak(const Buffer& b);

// Scales to `rms` over the active part, rounding off peaks above `ceiling` with a soft
// limiter, so every sound sits at the same loudness and none clips.
void level(Buffer& b, double rms, double ceiling);

}  // namespace tibbo::sounds
