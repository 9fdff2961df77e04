// A sneeze: the nose twitches and wrinkles, the whiskers flick, the eyes narrow and the
// head lifts as the sneeze builds, in two breaths ("ah... ah..."); then it bursts, jerking the head
// down with the eyes shut and the mouth open in a spray of droplets; a sniff, a blink, and calm
// again.
#include <algorithm>
#include <cmath>

#include "art/paint/noise.h"
#include "art/scenes/actions/actions.h"
#include "art/scenes/actions/props.h"
#include "art/scenes/audible_events.h"

namespace tibbo::art {
namespace {

using props::head_point;

// A sneeze's spray from the nose: droplets and a puff of mist, t 0 .. 1 across its flight.
void paint_sneeze_spray(cairo_t* cr, const CatPose& pose, double t) {
  if (t <= 0.0 || t >= 1.0) return;
  const Point nose = head_point(pose, {160, 196});
  const double fade = 1.0 - ease(0.35, 1.0, t);
  // A puff of mist.
  const double puff = 25 + 80 * std::sqrt(t);
  const Pattern mist = radial_gradient(nose.x, nose.y + 10, 1, nose.x, nose.y + 10 + 10 * t, puff);
  add_stop(mist, 0.0, 0xf4f8ff, 0.6 * fade);
  add_stop(mist, 0.5, 0xf4f8ff, 0.25 * fade);
  add_stop(mist, 1.0, 0xf4f8ff, 0.0);
  cairo_set_source(cr, mist.get());
  cairo_arc(cr, nose.x, nose.y + 10 + 10 * t, puff, 0, 2 * M_PI);
  cairo_fill(cr);
  // Droplets fanning out towards the viewer and falling.
  Rng rng(0x5eeeu);
  for (int i = 0; i < 44; ++i) {
    const double a = rng.range(-0.25 * M_PI, 1.25 * M_PI);  // sideways and down, a few up
    const double speed = rng.range(90, 240);
    const double r = rng.range(1.6, 4.4);
    const double late = rng.range(0.0, 0.15);
    const double tt = std::max(0.0, t - late);
    if (tt <= 0.0) continue;
    const Point p =
        nose + Point{std::cos(a) * speed * tt, std::sin(a) * speed * tt * 0.8 + 90 * tt * tt};
    const double size = r * (1.0 + 0.8 * tt);
    const double alpha = fade * 0.9;
    // Body of clear water: a cool edge, a bright window highlight, a caustic below.
    const Pattern drop = radial_gradient(p.x - size * 0.3, p.y - size * 0.3, 0.1, p.x, p.y, size);
    add_stop(drop, 0.0, 0xffffff, 0.9 * alpha);
    add_stop(drop, 0.45, 0xd8e6f2, 0.45 * alpha);
    add_stop(drop, 1.0, 0x7890a8, 0.7 * alpha);
    cairo_set_source(cr, drop.get());
    cairo_arc(cr, p.x, p.y, size, 0, 2 * M_PI);
    cairo_fill(cr);
    set_rgb(cr, 0xffffff, 0.6 * alpha);
    cairo_arc(cr, p.x + size * 0.3, p.y + size * 0.35, size * 0.25, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

}  // namespace

// The keys below are frames of the action at the table's count.
const int kTimeline = table_frame_count(data::action::sneeze);

ActionFrame draw_sneeze(int frame, int count) {
  ActionFrame out;
  if (frame >= count) return out;
  const double f = timeline_frame(frame, count, kTimeline);
  const double last = kTimeline;
  constexpr double kBurst = audible::kSneezeBurst;  // the frame the sneeze comes out
  const double tickle = envelope(1, 3, kBurst - 1, kBurst + 1, f);
  const double twitch = std::sin((f - 1) * 1.7);
  const double build = envelope(3, kBurst - 0.5, kBurst, kBurst + 1, f);
  const double burst = envelope(kBurst - 0.8, kBurst, kBurst + 1.5, kBurst + 6, f);
  const double gape = envelope(kBurst - 0.8, kBurst, kBurst + 1, kBurst + 3.5, f);
  const double after = envelope(kBurst + 4, kBurst + 6, kBurst + 10, last - 1, f);
  const double blink = envelope(kBurst + 8, kBurst + 9, kBurst + 10, kBurst + 11, f);
  // Each breath in lifts the head a little more and opens the mouth on the "ah".
  double gasp = 0.0;
  for (double at : audible::kSneezeGasps)
    gasp = std::max(gasp, envelope(at - 0.5, at + 0.5, at + 1.5, at + 2.8, f));
  // The sniffs afterwards: the nose wrinkles on each.
  double sniff = 0.0;
  for (double at : audible::kSneezeSniffs)
    sniff = std::max(sniff, envelope(at - 1, at, at, at + 2, f));
  CatPose& p = out.pose;
  p.nose_wrinkle = std::max(tickle * (0.45 + 0.45 * twitch), burst);
  p.whisker_twitch = tickle * 0.8 * twitch + burst * 0.9;
  // Building up: head back, eyes narrowing, mouth coming open ("ah... ah...").
  p.head_dy = -8.0 * build - 3.0 * gasp + 12.0 * burst;
  p.head_tilt = -3.0 * build + 4.0 * burst;
  p.mouth.open = 0.2 * build + 0.2 * gasp + 0.75 * gape;
  p.ear_left.perk = p.ear_right.perk = 0.3 * build;
  p.ear_left.flatten = p.ear_right.flatten = 0.5 * burst;
  const double narrowing = 0.75 * build;
  p.eye_left.open = p.eye_right.open = (1.0 - narrowing) * (1.0 - burst) * (1.0 - blink);
  p.eye_left.squint = p.eye_right.squint = std::max(0.6 * build, burst);
  p.squash = 0.07 * burst - 0.03 * build;
  p.lean = 1.5 * burst;
  // Afterwards a little sniff and a sheepish look.
  p.nose_wrinkle = std::max(p.nose_wrinkle, 0.6 * sniff);
  p.whisker_twitch += 0.5 * sniff;
  p.head_dy -= 1.5 * sniff;
  p.gaze_x = -0.4 * after;
  p.gaze_y = 0.3 * after;
  p.head_dy += 2.0 * after;
  const double spray = (f - kBurst + 1.0) / 7.0;
  if (spray > 0.0 && spray < 1.0) {
    const CatPose pose = p;
    out.front = [pose, spray](cairo_t* cr) { paint_sneeze_spray(cr, pose, spray); };
  }
  return out;
}

}  // namespace tibbo::art
