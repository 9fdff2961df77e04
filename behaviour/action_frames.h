#pragma once

namespace tibbo {

// Plays the frames of the action in `currentAction`, one every 50 ms after a paced wait,
// and sets `actionDone` after the last. Nothing is preloaded: each frame is read and
// decoded when its time comes.
void playActionFrames();

}  // namespace tibbo
