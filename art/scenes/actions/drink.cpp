#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "art/scenes/actions/actions.h"
#include "art/scenes/actions/props.h"
#include "art/scenes/audible_events.h"

namespace tibbo::art {
namespace {

using props::across;
using props::fill_lit;
using props::front_arc;
using props::head_to_picture;
using props::kDegrees;
using props::soft_shadow;

// A cream jug; `spout` is the lip in picture units, `tilt` degrees (negative tips it left).
void jug(cairo_t* cr, Point spout, double tilt, double alpha) {
  if (alpha <= 0.0) return;
  const std::vector<Point> body = {{-8, -3}, {8, -5},  {28, -6}, {42, -4}, {42, 10},
                                   {56, 30}, {64, 56}, {58, 82}, {46, 94}, {14, 94},
                                   {2, 82},  {-4, 56}, {2, 30},  {7, 12},  {-1, 3}};
  cairo_save(cr);
  cairo_translate(cr, spout.x, spout.y);
  cairo_rotate(cr, tilt * kDegrees);
  cairo_matrix_t local;
  cairo_get_matrix(cr, &local);
  // Shadow cast on the cat behind.
  soft_shadow(cr, {34, 56}, 46, 46 * 1.3, 0.3 * alpha);
  // Handle.
  smooth_open(cr, {{44, 8}, {68, 12}, {78, 38}, {60, 68}});
  cairo_set_line_width(cr, 9);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_restore(cr);
  {
    double x0, y0, x1, y1;
    cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
    const Pattern p = across(x0, x1, {0xf7f2e6, 0xd9d1c0, 0x9c9484}, alpha);
    cairo_set_source(cr, p.get());
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  // Body.
  cairo_save(cr);
  cairo_set_matrix(cr, &local);
  smooth_closed(cr, body);
  cairo_restore(cr);
  fill_lit(cr, {0xfffcf4, 0xf3eddf, 0xd8d0c0, 0x9d9586}, alpha);
  // A blue band round the belly, and the shade towards the base.
  cairo_matrix_t picture;
  cairo_get_matrix(cr, &picture);
  cairo_save(cr);
  cairo_set_matrix(cr, &local);
  smooth_closed(cr, body);
  cairo_clip(cr);
  cairo_rectangle(cr, -20, 40, 100, 9);
  cairo_set_matrix(cr, &picture);
  fill_lit(cr, {0x9ab8d8, 0x6f8fb4, 0x3f5a7a}, alpha);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_set_matrix(cr, &local);
  smooth_closed(cr, body);
  cairo_clip(cr);
  // The dark mouth of the jug and a gloss along the lit side.
  ellipse_path(cr, 20, -5, 22, 3.2);
  set_rgb(cr, 0x8a8070, 0.6 * alpha);
  cairo_fill(cr);
  set_rgb(cr, 0xffffff, 0.7 * alpha);
  spindle(cr, {{10, 16}, {7, 44}, {12, 76}}, 0.5, 4.0);
  cairo_restore(cr);
}

// A falling ribbon of milk from `from` to `to`, `flow` 0 .. 1 its thickness.
void milk_stream(cairo_t* cr, Point from, Point to, double flow) {
  if (flow <= 0.0) return;
  const double dy = to.y - from.y;
  const std::vector<Point> line = {
      from, {from.x - 5, from.y + 0.15 * dy}, {to.x - 1, from.y + 0.55 * dy}, to};
  brush_path(cr, line, [flow](double t) { return flow * (6.0 - 2.0 * t); });
  fill_lit(cr, {0xf4f2ec, 0xffffff, 0xd6d3cc}, 1.0);
  set_rgb(cr, 0xffffff, 0.8);
  std::vector<Point> gloss;
  gloss.reserve(line.size());
  for (const Point& p : line) gloss.push_back(p + Point{-1.0 * flow, 0});
  taper(cr, gloss, 1.2 * flow, 0.6 * flow);
  // Where it lands the milk rings and splashes a little.
  ellipse_path(cr, to.x, to.y, 8 * flow, 2.2 * flow);
  set_rgb(cr, 0xffffff, 0.9);
  cairo_fill(cr);
  for (int i = -1; i <= 1; i += 2) {
    ellipse_path(cr, to.x + i * 9 * flow, to.y - 4 * flow, 1.6 * flow, 1.6 * flow);
    cairo_fill(cr);
  }
}

// The drinking glass: its height, its radius at the bottom and the top, and how far the view
// from above squashes its rims.
constexpr double kGlassHeight = 118.0;
constexpr double kGlassBottom = 23.0, kGlassTop = 29.0, kGlassTilt = 0.24;

double glass_radius(double up) {
  return kGlassBottom + (kGlassTop - kGlassBottom) * up / kGlassHeight;
}

double milk_height(double milk) { return 7.0 + (kGlassHeight - 16.0) * milk; }

// The milk surface's centre for that level (where the stream lands).
Point glass_milk_top(Point base, double milk) { return {base.x, base.y - milk_height(milk)}; }

// A drinking glass standing with its base centred on `base`; `milk` 0 .. 1 how full.
void glass(cairo_t* cr, Point base, double milk, double alpha) {
  if (alpha <= 0.0) return;
  const double cx = base.x, yb = base.y, yt = yb - kGlassHeight, e = kGlassTilt;
  soft_shadow(cr, {cx + 7, yb + 1}, 36, 7, 0.4 * alpha);
  // The body of the glass, a faint brightening over what is behind it.
  auto wall = [&](cairo_t* c) {
    cairo_move_to(c, cx - kGlassTop, yt);
    cairo_line_to(c, cx + kGlassTop, yt);
    cairo_line_to(c, cx + kGlassBottom, yb);
    front_arc(c, cx, yb, kGlassBottom, kGlassBottom * e);
    cairo_close_path(c);
  };
  wall(cr);
  fill_lit(cr, {0xffffff, 0xe8eef2, 0xffffff}, 0.12 * alpha);
  // Milk.
  if (milk > 0.0) {
    const double h = milk_height(milk);
    const double ym = yb - h, rm = glass_radius(h) - 2.5, r0 = kGlassBottom - 2.5;
    cairo_move_to(cr, cx - rm, ym);
    cairo_line_to(cr, cx + rm, ym);
    cairo_line_to(cr, cx + r0, yb - 6);
    front_arc(cr, cx, yb - 6, r0, r0 * e);
    cairo_close_path(cr);
    fill_lit(cr, {0xeeece6, 0xffffff, 0xf4f2ec, 0xd4d0c8, 0xb6b2aa}, alpha);
    ellipse_path(cr, cx, ym, rm, rm * e);
    {
      const Pattern p = linear_gradient(cx - rm, ym - rm * e, cx + rm, ym + rm * e);
      add_stop(p, 0.0, 0xe6e3dc, alpha);
      add_stop(p, 0.6, 0xfdfcf9, alpha);
      add_stop(p, 1.0, 0xf2f0ea, alpha);
      cairo_set_source(cr, p.get());
    }
    cairo_fill(cr);
  }
  // Glass: bright rims and edges, a reflection of the window down the left.
  cairo_set_line_width(cr, 1.2);
  ellipse_path(cr, cx, yt, kGlassTop, kGlassTop * e);
  set_rgb(cr, 0xffffff, 0.55 * alpha);
  cairo_stroke(cr);
  set_rgb(cr, 0xffffff, 0.35 * alpha);
  cairo_move_to(cr, cx - kGlassTop, yt);
  cairo_line_to(cr, cx - kGlassBottom, yb);
  cairo_move_to(cr, cx + kGlassTop, yt);
  cairo_line_to(cr, cx + kGlassBottom, yb);
  cairo_stroke(cr);
  set_rgb(cr, 0xffffff, 0.6 * alpha);
  spindle(cr,
          {{cx - kGlassTop + 6, yt + 10},
           {cx - kGlassTop + 7.5, yt + 50},
           {cx - kGlassBottom + 5, yb - 14}},
          0.4, 3.2);
  set_rgb(cr, 0xffffff, 0.3 * alpha);
  spindle(cr,
          {{cx + kGlassTop - 6, yt + 16},
           {cx + kGlassTop - 7, yt + 50},
           {cx + kGlassBottom - 5, yb - 20}},
          0.3, 1.6);
  // The thick base.
  ellipse_path(cr, cx, yb - 4, kGlassBottom, kGlassBottom * e);
  set_rgb(cr, 0xf0f4f6, 0.3 * alpha);
  cairo_fill_preserve(cr);
  set_rgb(cr, 0xffffff, 0.4 * alpha);
  cairo_stroke(cr);
}

// A milk moustache on the upper lip, following the head.
void milk_moustache(cairo_t* cr, const CatPose& pose, double amount) {
  if (amount <= 0.0) return;
  const cairo_matrix_t head = head_to_picture(pose);
  cairo_save(cr);
  cairo_transform(cr, &head);
  const std::vector<Point> band = {{139, 204}, {146, 199}, {153, 200}, {160, 202}, {167, 200},
                                   {174, 199}, {181, 204}, {178, 209}, {171, 212}, {165, 209},
                                   {160, 211}, {155, 209}, {149, 212}, {142, 209}};
  // A soft shadow under it, the milk, its drips and a wet gleam.
  cairo_save(cr);
  cairo_translate(cr, 0.6, 1.6);
  smooth_closed(cr, band);
  set_rgb(cr, 0x403030, 0.2 * amount);
  cairo_fill(cr);
  cairo_restore(cr);
  smooth_closed(cr, band);
  ellipse_path(cr, 149, 214, 2.2, 3.0);
  ellipse_path(cr, 172, 214.5, 1.8, 2.6);
  {
    const Pattern p = linear_gradient(140, 198, 180, 214);
    add_stop(p, 0.0, 0xffffff, amount);
    add_stop(p, 0.6, 0xf3f1ec, amount);
    add_stop(p, 1.0, 0xd8d4cc, amount);
    cairo_set_source(cr, p.get());
  }
  cairo_fill(cr);
  set_rgb(cr, 0xffffff, 0.9 * amount);
  ellipse_path(cr, 148, 202.5, 3.5, 1.2, -10);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

// The keys below are frames of the action at the table's count.
const int kTimeline = table_frame_count(data::action::drink);

// A glass slides in and a jug comes down and tips over it while the cat watches; the milk
// pours as the sound starts. The cat bends down and laps it, each lap flicking
// drops up, sits up with a milk moustache, licks it off side to side, and the glass goes.
ActionFrame draw_drink(int frame, int count) {
  using audible::kDrinkLaps;
  using audible::kDrinkLicks;
  using audible::kDrinkPour;
  const double f = timeline_frame(frame, count, kTimeline);
  CatPose p;
  const double watch = envelope(4, 9, 50, 55, f);
  const double bend = envelope(51, 56, 67, 71, f);
  const double lap = envelope(55, 56.5, 66, 67.5, f);
  const double pleased = envelope(68, 71, 77, 81, f);
  const double lick = envelope(70.5, 71.5, 77.5, 79, f);
  // The tongue dips just before each lap and flicks the milk up on it.
  double tongue = 0.0, splash = 0.0;
  for (double at : kDrinkLaps) {
    tongue = std::max(tongue, bump(at - 0.6, 1.7, f));
    splash = std::max(splash, bump(at, 1.2, f));
  }
  p.gaze_y = 0.75 * watch + 0.6 * bend;
  p.gaze_x = 0.25 * watch * (1.0 - ease(22, 30, f));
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
  const double glass_x = 160 + 200 * (1.0 - ease(1, 10, f)) + 200 * ease(73, 80, f);
  const Point base{glass_x, 470};
  const double milk = 0.92 * ease(kDrinkPour, 50, f) - 0.55 * ease(56, 67, f);
  // The jug comes down from the upper right and tips until the milk reaches its lip, pours,
  // tips back and leaves.
  const double in = ease(12, 24, f) * (1.0 - ease(51, 58, f));
  const Point spout = lerp(Point{380, 90}, Point{184, 290}, in);
  const double tilt = -28 * in - 44 * envelope(24, kDrinkPour, 47, 52, f);
  const double flow = envelope(kDrinkPour - 1, kDrinkPour + 0.5, 47, 50, f);
  const double drops = lap * splash;
  // Each lick wipes a third of the moustache away.
  double wiped = 0.0;
  for (double at : kDrinkLicks) wiped += ease(at - 0.5, at + 0.5, f) / std::size(kDrinkLicks);
  const double moustache = ease(63, 66, f) * (1.0 - wiped);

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
