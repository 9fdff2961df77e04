#include "art/scenes/actions/actions.h"
#include "art/scenes/actions/props_body.h"
#include "art/scenes/audible_events.h"

namespace tibbo::art {

// The keys below are frames of the action laid out at 28 frames.
constexpr int kTimeline = 28;

// Pfft: the cat stiffens, a little hop, a green cloud billows out from under the cat and
// drifts up and away, and the cat blushes and looks aside as if nothing happened. The hop is
// where the fart is heard; the sound starts at frame 6, so the frames before it are the
// moment of stillness before.
ActionFrame draw_fart(int frame, int count) {
  using namespace props;
  const double f = timeline_frame(frame, count, kTimeline);
  constexpr double h = audible::kFartHop;
  CatPose p;
  const double tense = window(f, 1, 4, h - 1, h);
  const double hop = window(f, h - 1, h, h, h + 3);
  const double startle = window(f, h - 1, h + 1, h + 3, h + 6);
  const double shy = window(f, h + 2, h + 7, 21, 28);
  p.squash = 0.025 * tense - 0.04 * hop;
  p.head_dy = 1.5 * tense - 3 * hop;
  p.pupil = 0.3 + 0.15 * tense + 0.4 * startle;
  p.eye_left.open = p.eye_right.open = 1.0 - 0.25 * shy;
  p.gaze_x = -0.85 * shy;
  p.gaze_y = 0.25 * shy;
  p.blush = 0.95 * window(f, h + 1, h + 7, 21, 28);
  p.mouth.smile = 0.35 * shy - 0.2 * tense;
  p.ear_left.flatten = p.ear_right.flatten = 0.3 * shy;
  p.ear_left.angle = -8 * shy;
  p.head_tilt = -6 * shy;
  p.whisker_twitch = 0.4 * startle - 0.3 * shy + 0.2 * tense;
  p.tail.swing = -10 * startle;

  const double grow = ramp(f, h - 0.5, h + 8);
  const double drift = ramp(f, h + 3, 28);
  const double fade = ramp(f, h - 0.5, h + 1) * (1.0 - ramp(f, 17, 27));
  const double wisp = ramp(f, h, h + 3) * (1.0 - ramp(f, 14, 23));
  ActionFrame out{p, {}, {}};
  out.behind = [=](cairo_t* cr) {
    gas_cloud(cr, {160 - 8 * drift, 428 - 70 * drift}, 12 + 58 * grow + 20 * drift, 0.9 * fade,
              0xfa27);
    gas_cloud(cr, {112 - 34 * drift, 438 - 44 * drift}, 8 + 34 * grow, 0.85 * fade, 0xfa28);
    gas_cloud(cr, {238 + 30 * drift, 420 - 56 * drift}, 8 + 36 * grow, 0.85 * fade, 0xfa29);
  };
  out.front = [=](cairo_t* cr) {
    gas_cloud(cr, {128 - 40 * drift, 462 - 30 * drift}, 6 + 18 * grow, 0.65 * wisp, 0xfa2a);
    gas_cloud(cr, {196 + 44 * drift, 462 - 26 * drift}, 6 + 16 * grow, 0.6 * wisp, 0xfa2b);
  };
  return out;
}

}  // namespace tibbo::art
