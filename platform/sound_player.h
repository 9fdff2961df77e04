#pragma once
// Playing the pet's sounds: each on an audio stream of its own, on a thread of its own, so
// that sounds overlap and nothing on the user-interface thread waits for the disk or the
// sound server.
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/wav_file.h"

namespace tibbo::platform {

// A cue storm cannot open more streams than this; a sound that would be one more is not
// played.
inline constexpr int maxSoundsPlaying = 8;

// The longest the end of the program waits for the sounds to stop. A sound server that no
// longer answers holds its players for ever; they are left behind and end with the process.
inline constexpr std::chrono::milliseconds soundStopWait{500};

// Starts the sound in a WAV file (platform/wav_file.h) and returns at once: the file is
// read, walked and played on the sound's own thread, which keeps the file's bytes and no
// other copy of its samples. It plays once, to its end, on the default device, and stops
// no other sound. A file we cannot read or play (missing, larger than maxBytes, not
// enough memory), no sound server or no device: nothing plays, and nothing is said.
void playSoundFile(std::string path, std::uint64_t maxBytes);

// Sound on or off (on from the start). Off: every sound playing stops at once, and none
// starts until it is on again; the caller does not wait for the players to end.
void setSoundOn(bool on);

// Stops every sound and waits for their threads, at most soundStopWait: for the end of
// the program.
void stopAllSounds();

// Sounds playing or about to (for checks).
int soundsPlaying();

}  // namespace tibbo::platform
