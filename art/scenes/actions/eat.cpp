#include <cmath>

#include "art/paint/noise.h"
#include "art/scenes/actions/actions.h"
#include "art/scenes/actions/props.h"
#include "art/scenes/audible_events.h"

namespace tibbo::art {
namespace {

using props::across;
using props::fill_lit;
using props::front_arc;
using props::soft_shadow;

// A glazed food bowl on the rug, centred on `base`; `food` 0 .. 1 how full.
void food_bowl(cairo_t* cr, Point base, double food, double alpha) {
  if (alpha <= 0.0) return;
  const double cx = base.x, yb = base.y;
  const double rim_y = yb - 42, rim_rx = 72, rim_ry = 15, foot_rx = 54;
  cairo_push_group(cr);
  soft_shadow(cr, {cx + 10, yb + 1}, 84, 11, 0.55);
  // Inside: the far wall catches the window's light.
  ellipse_path(cr, cx, rim_y, rim_rx, rim_ry);
  fill_lit(cr, {0xa8553e, 0xc8684c, 0xf09a78}, 1.0);
  if (food > 0.0) {
    cairo_save(cr);
    ellipse_path(cr, cx, rim_y, rim_rx - 3, rim_ry - 1.5);
    cairo_clip(cr);
    const double top = rim_y + 2 - 11 * food;
    ellipse_path(cr, cx, top + 7, (rim_rx - 6) * (0.7 + 0.3 * food), 9 + 4 * food);
    fill_lit(cr, {0x9a6238, 0x7a4624, 0x4e2a14}, 1.0);
    Rng rng(0xb0e1);
    for (int i = 0; i < 48; ++i) {
      const double a = rng.uniform() * 2 * M_PI, rr = std::sqrt(rng.uniform());
      const Point k{cx + std::cos(a) * rr * (rim_rx - 12) * (0.7 + 0.3 * food),
                    top + 7 + std::sin(a) * rr * (7 + 4 * food) - (1 - rr) * 4 * food};
      const double shade = rng.uniform();
      const bool kept = rng.uniform() < food * 1.15;
      if (!kept) continue;
      ellipse_path(cr, k.x, k.y, 3.6, 2.6, rng.symmetric(40));
      set_rgb(cr, shade < 0.5 ? 0x8e5630 : 0x6a3c1e);
      cairo_fill(cr);
      ellipse_path(cr, k.x - 1.0, k.y - 0.9, 1.3, 0.8);
      set_rgb(cr, 0xd8a070, 0.7);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
  // Outer wall, glazed, with the rim's front edge.
  cairo_move_to(cr, cx - rim_rx, rim_y);
  cairo_curve_to(cr, cx - rim_rx + 2, rim_y + 22, cx - foot_rx - 3, yb - 10, cx - foot_rx, yb - 3);
  cairo_line_to(cr, cx + foot_rx, yb - 3);
  cairo_curve_to(cr, cx + foot_rx + 3, yb - 10, cx + rim_rx - 2, rim_y + 22, cx + rim_rx, rim_y);
  front_arc(cr, cx, rim_y, rim_rx, rim_ry);
  cairo_close_path(cr);
  fill_lit(cr, {0xe88a68, 0xd8694a, 0xb84a32, 0x8a2e1e, 0x5a1a10}, 1.0);
  // Darker towards the floor, a glossy streak from the window.
  cairo_move_to(cr, cx - foot_rx - 4, yb - 12);
  cairo_line_to(cr, cx + foot_rx + 4, yb - 12);
  cairo_line_to(cr, cx + foot_rx, yb - 3);
  cairo_line_to(cr, cx - foot_rx, yb - 3);
  cairo_close_path(cr);
  set_rgb(cr, 0x2a0c06, 0.3);
  cairo_fill(cr);
  set_rgb(cr, 0xffffff, 0.55);
  spindle(
      cr,
      {{cx - rim_rx + 10, rim_y + 14}, {cx - rim_rx + 15, rim_y + 26}, {cx - foot_rx + 3, yb - 8}},
      0.4, 3.5);
  // The rolled lip.
  ellipse_path(cr, cx, rim_y, rim_rx, rim_ry);
  cairo_set_line_width(cr, 2.4);
  {
    const Pattern p = across(cx - rim_rx, cx + rim_rx, {0xffd2b8, 0xf0a080, 0xb85a40}, 1.0);
    cairo_set_source(cr, p.get());
  }
  cairo_stroke(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

}  // namespace

// The keys below are frames of the action at the table's count.
const int kTimeline = table_frame_count(data::action::eat);

// A bowl of food is set on the rug; the cat bends down, eats and chews, sits back up
// still chewing, licks its lips, and the empty bowl is taken away.
ActionFrame draw_eat(int frame, int count) {
  using audible::kEatBite;
  using audible::kEatJawCloses;
  using audible::kEatLipLick;
  const double f = timeline_frame(frame, count, kTimeline);
  CatPose p;
  const double look = envelope(2, 5, 30, 34, f);
  const double bend = envelope(5, kEatBite - 0.5, 28, 35, f);
  const double chew = envelope(kEatBite - 0.5, 14, 33, 36, f);
  const double lick = envelope(kEatLipLick - 2.5, kEatLipLick - 0.5, kEatLipLick + 0.5, 38, f);
  const double content = envelope(31, 34, 37, 40, f);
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

  const double shown = ease(1, 5, f) * (1.0 - ease(34, 39, f));
  const double drop = 10 * (1.0 - ease(1, 5, f));
  const double food = 1.0 - 0.7 * ease(13, 29, f);
  ActionFrame out{p, {}, {}};
  out.front = [=](cairo_t* cr) { food_bowl(cr, {160, 471 - drop}, food, shown); };
  return out;
}

}  // namespace tibbo::art
