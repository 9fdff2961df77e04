#include <algorithm>
#include <cmath>

#include "art/paint/noise.h"
#include "art/scenes/actions/actions.h"
#include "art/scenes/actions/props.h"
#include "art/scenes/audible_events.h"

namespace tibbo::art {
namespace {

using props::kDegrees;
using props::soft_ball;
using props::soft_shadow;

// A brass cymbal held edge-on: centre, tilt (degrees), how much of its face shows
// (0 edge .. 1 facing), which side its hollow faces (+1 right, -1 left).
void cymbal(cairo_t* cr, Point centre, double tilt, double face, double facing, double alpha) {
  if (alpha <= 0.0) return;
  constexpr double r = 40.0;
  const double rx = r * std::max(face, 0.1);
  cairo_save(cr);
  cairo_translate(cr, centre.x, centre.y);
  cairo_rotate(cr, tilt * kDegrees);
  // Its shadow on the cat.
  soft_shadow(cr, {5, 7}, rx + 4, r + 4, 0.3 * alpha);
  // The disc: brass turned on a lathe, bright where it faces the window.
  ellipse_path(cr, 0, 0, rx, r);
  {
    const Pattern p = linear_gradient(-rx, -r, rx, r);
    const bool lit_hollow = facing > 0;
    add_stop(p, 0.0, lit_hollow ? 0xf6dc8a : 0xb88a30, alpha);
    add_stop(p, 0.3, lit_hollow ? 0xfff3c4 : 0xe2b85a, alpha);
    add_stop(p, 0.55, 0xd2a040, alpha);
    add_stop(p, 0.8, 0x9a6c22, alpha);
    add_stop(p, 1.0, 0x6a4614, alpha);
    cairo_set_source(cr, p.get());
  }
  cairo_fill(cr);
  cairo_set_line_width(cr, 0.7);
  for (int i = 1; i <= 4; ++i) {
    const double k = i / 5.0;
    ellipse_path(cr, 0, 0, rx * k, r * k);
    set_rgb(cr, i % 2 ? 0x5a3a10 : 0xfff0c0, 0.18 * alpha);
    cairo_stroke(cr);
  }
  // The bell in the middle bulges towards the back, the hand's side.
  const double bx = -facing * rx * 0.18;
  ellipse_path(cr, bx, 0, rx * 0.34, r * 0.34);
  {
    const Pattern p = radial_gradient(bx - rx * 0.1, -r * 0.12, 0, bx, 0, r * 0.34);
    add_stop(p, 0.0, 0xfff6d0, alpha);
    add_stop(p, 0.5, 0xd8a848, alpha);
    add_stop(p, 1.0, 0x8a5c1c, alpha);
    cairo_set_source(cr, p.get());
  }
  cairo_fill(cr);
  // A bright rim and a specular streak.
  ellipse_path(cr, 0, 0, rx, r);
  set_rgb(cr, 0xfff4cc, 0.45 * alpha);
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
  set_rgb(cr, 0xffffff, 0.55 * alpha);
  spindle(cr, {{-rx * 0.55, -r * 0.62}, {-rx * 0.7, -r * 0.2}, {-rx * 0.6, r * 0.25}}, 0.3,
          std::max(1.0, rx * 0.14));
  cairo_restore(cr);
}

// The flash of the clash.
void clash_flash(cairo_t* cr, Point c, double strength) {
  if (strength <= 0.0) return;
  soft_ball(cr, c, 52 * strength, 0xfff4c8, 0.75 * strength);
  soft_ball(cr, c, 22 * strength, 0xffffff, 0.9 * strength);
  Rng rng(0xc1a5);
  for (int i = 0; i < 12; ++i) {
    const double a = (i * 30.0 + rng.symmetric(9)) * kDegrees;
    const double inner = 10 * strength, outer = (i % 2 ? 44 : 66) * strength * rng.range(0.8, 1.1);
    const Point dir{std::cos(a), std::sin(a)};
    set_rgb(cr, 0xfffbe8, 0.8 * strength);
    spindle(cr, {c + dir * inner, c + dir * ((inner + outer) * 0.45), c + dir * outer}, 0.2,
            2.4 * strength);
  }
}

}  // namespace

// The keys below are frames of the action at the table's count.
const int kTimeline = table_frame_count(data::action::cymbal);

// Two brass cymbals in the front paws: swung apart, clashed together in front of the
// chest with a flash (eyes screwed shut, mouth open), bounced apart, lowered.
ActionFrame draw_cymbal(int frame, int count) {
  const double f = timeline_frame(frame, count, kTimeline);
  // The keys below meet at frame 6, the clash, where the crash is heard.
  static_assert(audible::kCymbalClash == 6);
  CatPose p;
  const double apart = keyed({{1, 0}, {3, -24}, {6, 27}, {7, 27}, {9, -12}, {13, 0}}, f);
  p.paw_left.dx = apart;
  p.paw_right.dx = -apart;
  p.paw_left.dy = keyed({{1, 0}, {3, -12}, {6, -7}, {7, -7}, {9, -10}, {13, 0}}, f);
  p.paw_right.dy = keyed({{1, 0}, {3, -6}, {6, 4}, {7, 4}, {9, -4}, {13, 0}}, f);
  p.paw_left.angle = keyed({{1, 0}, {3, -12}, {6, 8}, {9, -6}, {13, 0}}, f);
  p.paw_right.angle = -p.paw_left.angle;
  const double bang = keyed({{1, 0}, {5, 0}, {6, 1}, {7, 1}, {10, 0}}, f);
  const double ready = envelope(1, 3, 5, 6, f);
  p.eye_left.open = p.eye_right.open = 1.0 - 0.9 * bang;
  p.eye_left.squint = p.eye_right.squint = bang;
  p.pupil = 0.3 + 0.35 * ready;
  p.mouth.open = 0.8 * bang;
  p.mouth.smile = 0.4 * ready;
  p.ear_left.flatten = p.ear_right.flatten = 0.5 * bang;
  p.whisker_twitch = 0.6 * bang;
  p.squash = 0.05 * bang;
  p.head_dy = 4 * bang;

  const double shown = ease(1, 2.5, f) * (1.0 - ease(10, 13, f));
  const Point left = props::paw_point(p, true), right = props::paw_point(p, false);
  const double tilt = p.paw_left.angle * 0.6;
  const double flash = keyed({{1, 0}, {5.5, 0}, {6, 1}, {7, 0.7}, {8.5, 0}}, f);
  // Swung apart the cymbals turn their hollows towards the viewer; together they meet edge on.
  const double face = 0.28 + 0.22 * ease(0, 24, -apart);
  ActionFrame out{p, {}, {}};
  out.front = [=](cairo_t* cr) {
    cymbal(cr, left + Point{15, 0}, tilt, face, 1.0, shown);
    cymbal(cr, right + Point{-15, 0}, -tilt, face, -1.0, shown);
    clash_flash(cr, lerp(left, right, 0.5) + Point{0, -6}, flash);
  };
  return out;
}

}  // namespace tibbo::art
