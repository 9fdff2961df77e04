#pragma once
// Playing the pet's sounds: each on an audio stream of its own, on a thread of its own, so
// that sounds overlap and nothing on the user-interface thread waits for the sound server.
#include "platform/bytes.h"

namespace tibbo::platform {

// A cue storm cannot open more streams than this; a sound that would be one more is not
// played.
inline constexpr int maxSoundsPlaying = 8;

// Starts the sound in a WAV file (platform/wav_file.h) and returns at once; the samples are
// copied first. It plays once, to its end, on the default device, and stops no other
// sound. A file we cannot play, no sound server or no device: nothing plays, and nothing
// is said.
void playSound(const Bytes& wav);

// Stops every sound and waits for their threads: for the end of the program.
void stopAllSounds();

// Sounds playing or about to (for checks).
int soundsPlaying();

}  // namespace tibbo::platform
