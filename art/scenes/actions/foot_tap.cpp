// The hind-foot actions, foot-left and foot-right: the cat's own left (on the viewer's right)
// or right hind foot lifts high, sole to the viewer, and taps down on the rug three times,
// each lower than the one before, raising a little dust; the cat winces, then looks down
// at the foot and settles.
#include <algorithm>
#include <cmath>

#include "art/cat/parts.h"
#include "art/paint/noise.h"
#include "art/scenes/actions/actions.h"
#include "art/scenes/actions/props.h"
#include "art/scenes/audible_events.h"

namespace tibbo::art {
namespace {

// The hind-foot taps: (lift off, top reached, top left, landing, height). The foot rises
// smoothly and comes down gathering speed, so each landing reads as a tap.
struct Tap {
  double start, top, hold, land, height;
};
// The landings are where the thumps are heard (audible_events.h).
using audible::kFootLandings;
constexpr Tap kTaps[] = {{1, 5, 7.5, kFootLandings[0], 48},
                         {kFootLandings[0], 12.2, 12.6, kFootLandings[1], 27},
                         {kFootLandings[1], 16.2, 16.4, kFootLandings[2], 14}};

double foot_lift(double f) {
  for (const Tap& t : kTaps) {
    if (f <= t.start || f >= t.land) continue;
    if (f < t.hold) {
      const double rise = ease(t.start, t.top, f);
      return t.height * (0.92 * rise + 0.08 * ease(t.start, t.hold, f));
    }
    return t.height * std::cos(0.5 * M_PI * (f - t.hold) / (t.land - t.hold));
  }
  return 0.0;
}

// The hind-foot actions: the foot on the viewer's left or right lifts high, sole to the
// viewer, and taps down three times while the cat winces, then it looks down at the foot
// and settles.
CatPose foot_tap_pose(double f, bool viewer_left) {
  const double side = viewer_left ? -1.0 : 1.0;
  const double lift = foot_lift(f);
  // The sole turns to the viewer as the foot comes up and stays turned through the taps.
  const double turn = keyed({{1, 0}, {4, 1}, {17, 1}, {20.5, 0}}, f);
  const double toes = turn * (0.55 + 0.45 * std::min(1.0, lift / 18.0));
  const double wince = envelope(2, 4.5, 11, 16, f);
  const double look = envelope(10, 13.5, 23, 29, f);
  CatPose p;
  (viewer_left ? p.foot_lift_left : p.foot_lift_right) = lift;
  (viewer_left ? p.foot_toes_left : p.foot_toes_right) = toes;
  p.eye_left.open = p.eye_right.open = 1.0 - 0.85 * wince - 0.15 * look;
  p.eye_left.squint = p.eye_right.squint = 0.8 * wince + 0.25 * look;
  p.mouth.open = 0.3 * envelope(3, 6, 11, 16, f);
  p.mouth.smile = -0.8 * wince - 0.3 * look;
  p.whisker_twitch = -0.6 * wince;
  p.nose_wrinkle = 0.6 * wince;
  EarPose& ear = viewer_left ? p.ear_left : p.ear_right;
  ear.flatten = 0.6 * wince + 0.2 * look;
  (viewer_left ? p.ear_right : p.ear_left).flatten = 0.2 * wince;
  // Wincing, the head tips towards the sore foot; then it bows to look down at it.
  p.head_tilt = side * (7.0 * wince + 6.0 * look);
  p.head_dy = 4.0 * wince + 8.0 * look;
  p.head_dx = side * 4.0 * look;
  p.lean = -side * 3.0 * wince + side * 1.5 * look;
  PawPose& paw = viewer_left ? p.paw_left : p.paw_right;
  paw.dy = -10.0 * wince;
  paw.dx = side * 3.0 * wince;
  p.gaze_x = side * 0.6 * look;
  p.gaze_y = 0.95 * look;
  return p;
}

// Where the foot on that side meets the rug in that frame, in picture units.
Point foot_contact(double f, bool viewer_left) {
  const CatPose pose = foot_tap_pose(f, viewer_left);
  const cat::Rig rig = cat::make_rig(pose);
  const Point c = viewer_left ? cat::kFootLeft : cat::kFootRight;
  return cat::apply(rig.body, {c.x, c.y + 11});
}

// How hard the foot landed, fading over the frames after each landing (0 before).
double landing(double f, double& since) {
  double strength = 0.0;
  since = 0.0;
  for (const Tap& t : kTaps) {
    if (f >= t.land) {
      since = f - t.land;
      strength = t.height / kTaps[0].height;
    }
  }
  return strength;
}

// Where that foot lands: a ring pressed into the rug (behind the cat) and little puffs of
// dust kicked out to either side (in front), fading over the frames after each tap.
void foot_tap_ripple(cairo_t* cr, double f, bool viewer_left) {
  double since = 0.0;
  const double strength = landing(f, since);
  const double fade = strength * (1.0 - ease(0.0, 6.0, since));
  if (fade <= 0.0) return;
  const Point at = foot_contact(f, viewer_left);
  const double grow = ease(-1.0, 6.0, since);
  const double rx = 24.0 + 38.0 * grow * (0.6 + 0.4 * strength);
  const double ry = rx * 0.3;
  // A flattened ring of pile catching the window light, a touch of shade just inside it.
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y + 2);
  cairo_scale(cr, rx, ry);
  const Pattern p = radial_gradient(0, 0, 0, 0, 0, 1);
  add_stop(p, 0.0, 0x2a1a12, 0.0);
  add_stop(p, 0.55, 0x2a1a12, 0.0);
  add_stop(p, 0.72, 0x2a1a12, 0.35 * fade);
  add_stop(p, 0.84, 0xfbf0dc, 0.8 * fade);
  add_stop(p, 1.0, 0xfbf0dc, 0.0);
  cairo_set_source(cr, p.get());
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
}

void foot_tap_dust(cairo_t* cr, double f, bool viewer_left) {
  double since = 0.0;
  const double strength = landing(f, since);
  const double fade = strength * (1.0 - ease(0.5, 5.5, since));
  if (fade <= 0.0) return;
  const Point at = foot_contact(f, viewer_left);
  const double spread = ease(-0.5, 5.0, since);
  Rng rng(viewer_left ? 0xd057u : 0xd058u);
  // Two little clouds of rug dust kicked out sideways from under the foot, rising as they thin.
  for (int i = 0; i < 10; ++i) {
    const double dir = i % 2 == 0 ? -1.0 : 1.0;
    const double reach = rng.range(15, 24) + rng.range(10, 20) * spread * (0.5 + 0.5 * strength);
    const Point c = at + Point{dir * reach, 2.0 - rng.range(0, 5) - rng.range(4, 12) * spread};
    const double r = (rng.range(3.5, 5.0) + rng.range(3.0, 6.0) * spread) * (0.7 + 0.3 * strength);
    const double a = fade * rng.range(0.55, 0.75);
    const Pattern p = radial_gradient(c.x - r * 0.35, c.y - r * 0.4, 0, c.x, c.y, r);
    add_stop(p, 0.0, 0xfaf1e2, a);
    add_stop(p, 0.5, 0xd9c9b1, 0.8 * a);
    add_stop(p, 1.0, 0xa8967e, 0.0);
    cairo_set_source(cr, p.get());
    cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

// The keys above are frames of the action at the table's count, the same for both feet.
ActionFrame draw_foot_tap(int frame, int count, int action, bool viewer_left) {
  const double f = timeline_frame(frame, count, table_frame_count(action));
  return {foot_tap_pose(f, viewer_left),
          [f, viewer_left](cairo_t* cr) { foot_tap_ripple(cr, f, viewer_left); },
          [f, viewer_left](cairo_t* cr) { foot_tap_dust(cr, f, viewer_left); }};
}

}  // namespace

ActionFrame draw_foot_left(int frame, int count) {
  return draw_foot_tap(frame, count, data::action::footLeft, false);
}
ActionFrame draw_foot_right(int frame, int count) {
  return draw_foot_tap(frame, count, data::action::footRight, true);
}

}  // namespace tibbo::art
