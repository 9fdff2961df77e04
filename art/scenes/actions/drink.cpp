#include <algorithm>
#include <cmath>
#include <iterator>

#include "art/scenes/actions/actions.h"
#include "art/scenes/actions/props_body.h"
#include "art/scenes/audible_events.h"

namespace tibbo::art {

// The keys below are frames of the action laid out at 81 frames.
constexpr int kTimeline = 81;

// A glass slides in and a jug comes down and tips over it while the cat watches; the milk
// pours as the sound starts (frame 34). The cat bends down and laps it, each lap flicking
// drops up, sits up with a milk moustache, licks it off side to side, and the glass goes.
ActionFrame draw_drink(int frame, int count) {
  using namespace props;
  using audible::kDrinkLaps;
  using audible::kDrinkLicks;
  using audible::kDrinkPour;
  const double f = timeline_frame(frame, count, kTimeline);
  CatPose p;
  const double watch = window(f, 4, 9, 50, 55);
  const double bend = window(f, 51, 56, 67, 71);
  const double lap = window(f, 55, 56.5, 66, 67.5);
  const double pleased = window(f, 68, 71, 77, 81);
  const double lick = window(f, 70.5, 71.5, 77.5, 79);
  // The tongue dips just before each lap and flicks the milk up on it.
  double tongue = 0.0, splash = 0.0;
  for (double at : kDrinkLaps) {
    tongue = std::max(tongue, bump(f, at - 0.6, 1.7));
    splash = std::max(splash, bump(f, at, 1.2));
  }
  p.gaze_y = 0.75 * watch + 0.6 * bend;
  p.gaze_x = 0.25 * watch * (1.0 - ramp(f, 22, 30));
  p.pupil = 0.3 + 0.3 * watch;
  p.ear_left.perk = p.ear_right.perk = 0.7 * watch;
  p.whisker_twitch = 0.5 * watch;
  p.mouth.smile = 0.3 * watch + 0.6 * pleased;
  p.head_dy = 134 * bend + 3.0 * lap * tongue;
  p.squash = 0.1 * bend;
  p.eye_left.open = p.eye_right.open = 1.0 - 0.6 * bend - 0.5 * pleased;
  p.eye_left.squint = p.eye_right.squint = 0.8 * pleased;
  // Licking the moustache: the tongue swept to one side, then the other, on each lick.
  const double sweep = std::cos(M_PI * (f - kDrinkLicks[0]) / (kDrinkLicks[1] - kDrinkLicks[0]));
  p.mouth.tongue = lap * tongue + lick;
  p.mouth.shift = lick * sweep;
  p.paw_left.dy = p.paw_right.dy = 30 * bend;
  p.paw_left.dx = 14 * bend;
  p.paw_right.dx = -14 * bend;

  // The glass slides in from the right along the rug and back out at the end.
  const double glass_x = 160 + 200 * (1.0 - ramp(f, 1, 10)) + 200 * ramp(f, 73, 80);
  const Point base{glass_x, 470};
  const double milk = 0.92 * ramp(f, kDrinkPour, 50) - 0.55 * ramp(f, 56, 67);
  // The jug comes down from the upper right and tips until the milk reaches its lip, pours,
  // tips back and leaves.
  const double in = ramp(f, 12, 24) * (1.0 - ramp(f, 51, 58));
  const Point spout = lerp(Point{380, 90}, Point{184, 290}, in);
  const double tilt = -28 * in - 44 * window(f, 24, kDrinkPour, 47, 52);
  const double flow = window(f, kDrinkPour - 1, kDrinkPour + 0.5, 47, 50);
  const double drops = lap * splash;
  // Each lick wipes a third of the moustache away.
  double wiped = 0.0;
  for (double at : kDrinkLicks) wiped += ramp(f, at - 0.5, at + 0.5) / std::size(kDrinkLicks);
  const double moustache = ramp(f, 63, 66) * (1.0 - wiped);

  ActionFrame out{p, {}, {}};
  out.front = [=](cairo_t* cr) {
    milk_moustache(cr, p, moustache);
    if (glass_x < 360) glass(cr, base, milk, 1.0);
    if (drops > 0.0) {
      // Drops flicked up by the tongue.
      const Point top = glass_milk_top(base, milk);
      set_rgb(cr, 0xffffff, 0.9 * drops);
      for (int i = -1; i <= 1; ++i) {
        ellipse_path(cr, top.x + 9 * i + 2, top.y - 6 - 5 * drops * (1 + std::abs(i)), 1.5, 1.9);
        cairo_fill(cr);
      }
    }
    if (flow > 0.0) milk_stream(cr, spout + Point{-1, 2}, glass_milk_top(base, milk), flow);
    if (in > 0.0) jug(cr, spout, tilt, 1.0);
  };
  return out;
}

}  // namespace tibbo::art
