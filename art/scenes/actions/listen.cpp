// Listening: one ear swivels forward and stands tall, the head tips towards the sound
// and the eyes glance up at it, then all settles back.
#include "art/scenes/actions/actions.h"

namespace tibbo::art {

// The keys below are frames of the action at the table's count.
const int kTimeline = table_frame_count(data::action::listen);

ActionFrame draw_listen(int frame, int count) {
  ActionFrame out;
  if (frame >= count) return out;
  const double f = timeline_frame(frame, count, kTimeline);
  const double last = kTimeline;
  const double ear = envelope(1, 4, last - 4, last, f);
  const double head = envelope(1.5, 5, last - 3.5, last, f);
  CatPose& p = out.pose;
  p.ear_right.perk = ear;
  p.ear_right.angle = 16.0 * ear;
  p.ear_left.angle = -10.0 * ear;
  p.ear_left.flatten = 0.15 * ear;
  p.head_tilt = 11.0 * head;
  p.head_dx = 4.0 * head;
  p.gaze_x = 0.75 * head;
  p.gaze_y = -0.5 * head;
  p.pupil = 0.3 + 0.25 * head;
  p.whisker_twitch = 0.5 * ear;
  return out;
}

}  // namespace tibbo::art
