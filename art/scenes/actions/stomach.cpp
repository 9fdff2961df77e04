#include "art/scenes/actions/actions.h"
#include "art/scenes/actions/props_body.h"
#include "art/scenes/audible_events.h"

namespace tibbo::art {

// The keys below are frames of the action laid out at 33 frames.
constexpr int kTimeline = 33;

// A finger comes in from the front and pokes the belly: the cat flinches, folds over its
// tummy with both paws and complains, then straightens up again. The jab lands as the
// sound starts (frame 10) and the mouth opens on the mew just after.
ActionFrame draw_stomach(int frame, int count) {
  using namespace props;
  const double f = timeline_frame(frame, count, kTimeline);
  CatPose p;
  constexpr double jab = audible::kStomachPoke, mew = audible::kStomachMew;
  const double watch = window(f, 2, 5, jab - 1.5, jab - 0.5);
  const double hurt = window(f, jab - 1.5, jab + 0.5, 18, 28);
  const double cry = window(f, mew - 1, mew + 0.5, 17, 23);
  p.gaze_y = 0.9 * watch;
  p.pupil = 0.3 + 0.3 * watch;
  p.squash = 0.1 * hurt;
  p.head_dy = 24 * hurt;
  p.head_tilt = -5 * hurt;
  p.eye_left.open = p.eye_right.open = 1.0 - 0.9 * hurt;
  p.eye_left.squint = p.eye_right.squint = hurt;
  p.mouth.open = 0.75 * cry;
  p.mouth.smile = -0.7 * hurt;
  p.nose_wrinkle = 0.5 * hurt;
  p.ear_left.flatten = p.ear_right.flatten = 0.6 * hurt;
  p.whisker_twitch = -0.6 * hurt;
  p.paw_left.dx = 24 * hurt;
  p.paw_left.dy = 52 * hurt;
  p.paw_left.angle = -20 * hurt;
  p.paw_right.dx = -22 * hurt;
  p.paw_right.dy = 60 * hurt;
  p.paw_right.angle = 20 * hurt;
  p.tail.swing = -8 * hurt;

  // The fingertip: in from the lower right, a jab at the belly, away again.
  const double in = keyed(f, {{1, 0}, {jab - 1.5, 1}, {jab, 1.08}, {jab + 1.5, 1}, {19, 0}});
  const Point away{330, 560}, touch{168, 366};
  const Point tip = lerp(away, touch, in);
  ActionFrame out{p, {}, {}};
  out.front = [=](cairo_t* cr) { finger(cr, tip, -128, in > 0.02 ? 1.0 : 0.0); };
  return out;
}

}  // namespace tibbo::art
