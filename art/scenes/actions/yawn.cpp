// A big yawn and a stretch: the cat stretches up tall with its front paws raised and its
// ears pressed back, squeezes its eyes shut and drops its jaw wide (tongue, teeth, the
// ridged palate), then shuts it, licks its lips, blinks sleepily and settles. The jaw starts
// to drop as the sound starts, on the breath in.
#include <cmath>

#include "art/scenes/actions/actions.h"
#include "art/scenes/audible_events.h"

namespace tibbo::art {

// The keys below are frames of the action at the table's count.
const int kTimeline = table_frame_count(data::action::yawn);

ActionFrame draw_yawn(int frame, int count) {
  ActionFrame out;
  if (frame >= count) return out;
  const double f = timeline_frame(frame, count, kTimeline);
  const double last = kTimeline;
  constexpr double o = audible::kYawnOpens;
  const double stretch = envelope(1, 9, 18, last - 2, f);
  const double mouth = envelope(o - 0.5, 10, 17, 22, f);
  const double jaw = envelope(o + 0.5, 12, 16, 21.5, f);
  const double squeeze = envelope(3, 9, 17, 22, f);
  const double sleepy = envelope(21, 23.5, 26, last - 1, f);
  const auto& licks = audible::kYawnLicks;
  const double lick = envelope(licks[0] - 1, licks[0], licks[1], licks[1] + 1.2, f);
  CatPose& p = out.pose;
  p.squash = -0.1 * stretch;
  p.head_dy = -7.0 * stretch;
  // The head rolls slowly over while the jaw hangs open.
  p.head_tilt = stretch * (-5.0 + 8.0 * ease(8, 19, f));
  p.paw_left.dx = -9.0 * stretch;
  p.paw_left.dy = -38.0 * stretch;
  p.paw_left.angle = -16.0 * stretch;
  p.paw_right.dx = 9.0 * stretch;
  p.paw_right.dy = -36.0 * stretch;
  p.paw_right.angle = 16.0 * stretch;
  p.ear_left.flatten = p.ear_right.flatten = 0.4 * squeeze;
  p.ear_left.angle = -6.0 * squeeze;
  p.ear_right.angle = 6.0 * squeeze;
  p.mouth.open = mouth;
  p.mouth.jaw = jaw * (1.0 - 0.12 * ease(11, 16, f));
  p.mouth.tongue = 0.6 * lick;
  // The tongue to one side on the first lick and to the other on the second.
  p.mouth.shift = 0.5 * lick * std::cos(M_PI * (f - licks[0]) / (licks[1] - licks[0]));
  p.eye_left.open = p.eye_right.open = (1.0 - squeeze) * (1.0 - 0.5 * sleepy);
  p.eye_left.squint = p.eye_right.squint = squeeze;
  p.nose_wrinkle = 0.5 * jaw;
  p.whisker_twitch = 0.8 * jaw;
  p.breathe = stretch;
  return out;
}

}  // namespace tibbo::art
