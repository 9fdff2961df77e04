#include <cmath>
#include <cstdint>

#include "art/paint/noise.h"
#include "art/scenes/actions/actions.h"
#include "art/scenes/actions/props.h"
#include "art/scenes/audible_events.h"

namespace tibbo::art {
namespace {

// A greenish puff of gas: a few soft balls round `centre`, `size` their scale.
void gas_cloud(cairo_t* cr, Point centre, double size, double alpha, std::uint32_t seed) {
  if (alpha <= 0.0 || size <= 0.0) return;
  Rng rng(seed);
  for (int i = 0; i < 7; ++i) {
    const Point c = centre + Point{rng.symmetric(size * 0.95), rng.symmetric(size * 0.45)};
    const double r = size * rng.range(0.5, 0.8);
    // Body of the puff, then its sunlit top-left.
    const Pattern p = radial_gradient(c.x - r * 0.3, c.y - r * 0.35, 0, c.x, c.y, r);
    add_stop(p, 0.0, 0xdcebaa, 0.92 * alpha);
    add_stop(p, 0.5, 0xa8c266, 0.85 * alpha);
    add_stop(p, 0.82, 0x82a04a, 0.55 * alpha);
    add_stop(p, 1.0, 0x7a9444, 0.0);
    cairo_set_source(cr, p.get());
    cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

}  // namespace

// The keys below are frames of the action at the table's count.
const int kTimeline = table_frame_count(data::action::fart);

// Pfft: the cat stiffens, a little hop, a green cloud billows out from under the cat and
// drifts up and away, and the cat blushes and looks aside as if nothing happened. The hop is
// where the fart is heard, just after the sound starts; the frames before it are the
// moment of stillness before.
ActionFrame draw_fart(int frame, int count) {
  const double f = timeline_frame(frame, count, kTimeline);
  constexpr double h = audible::kFartHop;
  CatPose p;
  const double tense = envelope(1, 4, h - 1, h, f);
  const double hop = envelope(h - 1, h, h, h + 3, f);
  const double startle = envelope(h - 1, h + 1, h + 3, h + 6, f);
  const double shy = envelope(h + 2, h + 7, 21, 28, f);
  p.squash = 0.025 * tense - 0.04 * hop;
  p.head_dy = 1.5 * tense - 3 * hop;
  p.pupil = 0.3 + 0.15 * tense + 0.4 * startle;
  p.eye_left.open = p.eye_right.open = 1.0 - 0.25 * shy;
  p.gaze_x = -0.85 * shy;
  p.gaze_y = 0.25 * shy;
  p.blush = 0.95 * envelope(h + 1, h + 7, 21, 28, f);
  p.mouth.smile = 0.35 * shy - 0.2 * tense;
  p.ear_left.flatten = p.ear_right.flatten = 0.3 * shy;
  p.ear_left.angle = -8 * shy;
  p.head_tilt = -6 * shy;
  p.whisker_twitch = 0.4 * startle - 0.3 * shy + 0.2 * tense;
  p.tail.swing = -10 * startle;

  const double grow = ease(h - 0.5, h + 8, f);
  const double drift = ease(h + 3, 28, f);
  const double fade = ease(h - 0.5, h + 1, f) * (1.0 - ease(17, 27, f));
  const double wisp = ease(h, h + 3, f) * (1.0 - ease(14, 23, f));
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
