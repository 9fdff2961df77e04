#include <cmath>
#include <vector>

#include "art/scenes/actions/actions.h"
#include "art/scenes/actions/props.h"
#include "art/scenes/audible_events.h"

namespace tibbo::art {
namespace {

using props::fill_lit;
using props::kDegrees;
using props::soft_ball;

// A finger coming in from the lower right, its tip at `tip`, pointing along `angle`
// (degrees, direction from knuckle to tip).
void finger(cairo_t* cr, Point tip, double angle, double alpha) {
  if (alpha <= 0.0) return;
  cairo_push_group(cr);
  cairo_save(cr);
  cairo_translate(cr, tip.x, tip.y);
  cairo_rotate(cr, (angle + 180.0) * kDegrees);
  cairo_matrix_t local;
  cairo_get_matrix(cr, &local);
  const std::vector<Point> digit = {{8, 0}, {60, 0}, {110, 2}};
  auto hand = [](cairo_t* c) {
    ellipse_path(c, 165, 18, 78, 44, 6);
    ellipse_path(c, 120, 24, 30, 20, 10);
  };
  // Its shadow on the cat.
  for (int i = 1; i <= 2; ++i) {
    cairo_save(cr);
    cairo_translate(cr, 6.0 * i, 5.0 * i);
    brush_path(cr, digit, [](double t) { return 19.0 + 5 * t; });
    hand(cr);
    set_rgb(cr, 0x100806, 0.13);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  hand(cr);
  cairo_restore(cr);
  fill_lit(cr, {0xf0c4a2, 0xd89c7a, 0xa86a50}, 1.0);
  cairo_save(cr);
  cairo_set_matrix(cr, &local);
  brush_path(cr, digit, [](double t) { return 19.0 + 5 * t; });
  cairo_restore(cr);
  fill_lit(cr, {0xf6d0b2, 0xe8b08e, 0xc4805e, 0x9a5c44}, 1.0);
  cairo_save(cr);
  cairo_set_matrix(cr, &local);
  // Warm light through the fingertip, the nail, the knuckle creases.
  soft_ball(cr, {4, 0}, 14, 0xffb0a0, 0.35);
  ellipse_path(cr, 15, -1.5, 10, 6.2);
  {
    const Pattern p = linear_gradient(5, -8, 25, 5);
    add_stop(p, 0.0, 0xfbe8e0);
    add_stop(p, 1.0, 0xe0aa98);
    cairo_set_source(cr, p.get());
  }
  cairo_fill(cr);
  set_rgb(cr, 0xffffff, 0.7);
  ellipse_path(cr, 13, -4, 5, 1.4);
  cairo_fill(cr);
  set_rgb(cr, 0x8a4c36, 0.3);
  cairo_set_line_width(cr, 1.0);
  for (const double x : {44.0, 48.0, 82.0}) {
    cairo_move_to(cr, x, -6);
    cairo_curve_to(cr, x + 2, -2, x + 2, 2, x, 6);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

}  // namespace

// The keys below are frames of the action at the table's count.
const int kTimeline = table_frame_count(data::action::stomach);

// A finger comes in from the front and pokes the belly: the cat flinches, folds over its
// tummy with both paws and complains, then straightens up again. The jab lands as the
// sound starts and the mouth opens on the mew just after.
ActionFrame draw_stomach(int frame, int count) {
  const double f = timeline_frame(frame, count, kTimeline);
  CatPose p;
  constexpr double jab = audible::kStomachPoke, mew = audible::kStomachMew;
  const double watch = envelope(2, 5, jab - 1.5, jab - 0.5, f);
  const double hurt = envelope(jab - 1.5, jab + 0.5, 18, 28, f);
  const double cry = envelope(mew - 1, mew + 0.5, 17, 23, f);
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
  const double in = keyed({{1, 0}, {jab - 1.5, 1}, {jab, 1.08}, {jab + 1.5, 1}, {19, 0}}, f);
  const Point away{330, 560}, touch{168, 366};
  const Point tip = lerp(away, touch, in);
  ActionFrame out{p, {}, {}};
  out.front = [=](cairo_t* cr) { finger(cr, tip, -128, in > 0.02 ? 1.0 : 0.0); };
  return out;
}

}  // namespace tibbo::art
