#include <cmath>

#include "art/scenes/actions/actions.h"
#include "art/scenes/audible_events.h"

namespace tibbo::art {

// The keys below are frames of the action at the table's count.
const int kTimeline = table_frame_count(data::action::angryTail);

// Ears go flat, eyes narrow to slits, a silent snarl, and the bristling tail lashes
// from side to side before it all smooths down again.
ActionFrame draw_angry_tail(int frame, int count) {
  const double f = timeline_frame(frame, count, kTimeline);
  const double cross = envelope(1, 6, 19, 26, f);
  const double lash = envelope(2, 7, 17, 25, f);
  // The mouth snaps open on the hiss, heard from the sound's start.
  const double hiss = envelope(audible::kAngryHiss - 1, audible::kAngryHiss + 0.5, 15, 20, f);
  CatPose p;
  p.ear_left.flatten = p.ear_right.flatten = 0.9 * cross;
  p.eye_left.open = p.eye_right.open = 1.0 - 0.58 * cross;
  p.eye_left.squint = p.eye_right.squint = 0.3 * cross;
  p.pupil = 0.3 - 0.15 * cross;
  p.mouth.smile = -0.9 * cross;
  p.mouth.open = 0.35 * hiss;
  p.whisker_twitch = -0.8 * cross;
  p.nose_wrinkle = 0.5 * hiss;
  p.head_dy = 5.0 * cross;
  p.squash = 0.04 * cross;
  p.tail.fluff = cross;
  p.tail.curl = 1.0 - 0.5 * cross;
  const double phase = (f - 1.0) * 0.62;
  p.tail.lash = 40.0 * lash;
  p.tail.phase = phase;
  p.tail.swing = lash * 26.0 * std::sin(phase - 0.6);
  return {p, {}, {}};
}

}  // namespace tibbo::art
