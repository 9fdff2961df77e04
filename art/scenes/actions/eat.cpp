#include <cmath>

#include "art/scenes/actions/actions.h"
#include "art/scenes/actions/props_body.h"
#include "art/scenes/audible_events.h"

namespace tibbo::art {

// The keys below are frames of the action laid out at 40 frames.
constexpr int kTimeline = 40;

// A bowl of food is set on the rug; the cat bends down, eats and chews, sits back up
// still chewing, licks its lips, and the empty bowl is taken away.
ActionFrame draw_eat(int frame, int count) {
  using namespace props;
  using audible::kEatBite;
  using audible::kEatJawCloses;
  using audible::kEatLipLick;
  const double f = timeline_frame(frame, count, kTimeline);
  CatPose p;
  const double look = window(f, 2, 5, 30, 34);
  const double bend = window(f, 5, kEatBite - 0.5, 28, 35);
  const double chew = window(f, kEatBite - 0.5, 14, 33, 36);
  const double lick = window(f, kEatLipLick - 2.5, kEatLipLick - 0.5, kEatLipLick + 0.5, 38);
  const double content = window(f, 31, 34, 37, 40);
  // The jaw's cycle: shut on each of the closes where the food is heard.
  const double cycle = 2.0 * M_PI * (f - kEatJawCloses[0]) / (kEatJawCloses[1] - kEatJawCloses[0]);
  p.gaze_y = look;
  p.pupil = 0.3 + 0.3 * look;
  p.ear_left.perk = p.ear_right.perk = 0.5 * look;
  p.head_dy = 185 * bend - 3.0 * chew * std::cos(cycle);
  p.squash = 0.15 * bend;
  p.hunch = bend;
  p.eye_left.open = p.eye_right.open = 1.0 - 0.5 * bend - 0.4 * content;
  p.eye_left.squint = p.eye_right.squint = 0.7 * content;
  p.mouth.shift = chew * std::sin(0.5 * cycle + 0.75 * M_PI);
  p.mouth.open = 0.12 * chew * (0.5 - 0.5 * std::cos(cycle));
  p.mouth.tongue = lick;
  p.mouth.smile = 0.5 * content;
  p.paw_left.dy = p.paw_right.dy = 40 * bend;
  p.whisker_twitch = 0.3 * chew;

  const double shown = ramp(f, 1, 5) * (1.0 - ramp(f, 34, 39));
  const double drop = 10 * (1.0 - ramp(f, 1, 5));
  const double food = 1.0 - 0.7 * ramp(f, 13, 29);
  ActionFrame out{p, {}, {}};
  out.front = [=](cairo_t* cr) { food_bowl(cr, {160, 471 - drop}, food, shown); };
  return out;
}

}  // namespace tibbo::art
