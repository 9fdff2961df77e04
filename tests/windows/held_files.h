#pragma once
// A stand-in for platform/files.h's readFile, for the sound player's tests: it holds every
// reader until released, so that the players are all alive at once whether or not Wine has a
// sound device, and gives a second of silence as a WAV file. The file "stuck.wav" is never
// released.
namespace tibbo::testing {

int filesBeingRead();  // readers that have come in, released or not
void releaseHeldFiles();

}  // namespace tibbo::testing
