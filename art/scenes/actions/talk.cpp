// Talking: the cat draws itself up, then the mouth opens and shuts on a handful of
// syllables of different lengths while the head nods a little with them and the whiskers
// and ears follow. The syllables come after frame 6, where the babble starts.
#include <algorithm>
#include <cmath>

#include "art/scenes/actions/actions.h"
#include "art/scenes/audible_events.h"

namespace tibbo::art {

// The keys below are frames of the action at the table's count.
const int kTimeline = table_frame_count(data::action::talk);

ActionFrame draw_talk(int frame, int count) {
  ActionFrame out;
  if (frame >= count) return out;
  const double f = timeline_frame(frame, count, kTimeline);
  const double last = kTimeline;
  double open = 0.0;
  for (const audible::Syllable& s : audible::kTalkSyllables)
    open = std::max(open, s.open * bump(s.frame, s.half, f));
  const double on = envelope(1, 3, last - 1.5, last, f);
  CatPose& p = out.pose;
  p.mouth.open = open * on;
  p.mouth.smile = 0.2 * on;
  p.head_dy = on * (1.2 * open - 0.8);
  p.head_tilt = on * 3.0 * std::sin((f - 1) * 0.55);
  p.head_dx = on * 1.5 * std::sin((f - 1) * 0.4);
  p.ear_left.angle = on * -3.0 * open;
  p.ear_right.angle = on * 3.0 * open;
  p.whisker_twitch = on * 0.5 * open;
  p.eye_left.open = p.eye_right.open = 1.0 - 0.12 * on;
  p.gaze_x = -0.15 * on;
  return out;
}

}  // namespace tibbo::art
