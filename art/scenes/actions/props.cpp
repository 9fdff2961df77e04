/*
 * Shared prop painters: points of the head drawing and the paws mapped into the picture through
 * the cat's rig, gradient and soft-shape fills, and a ring of golden stars circling the head. Each
 * rig query rebuilds the rig from the pose. paint_star_ring paints one half of the ring per call,
 * so a scene calls it once behind the cat and once in front of it.
 */
#include "art/scenes/actions/props.h"

#include <cmath>

#include "art/cat/parts.h"

namespace tibbo::art::props {
namespace {

// Ten vertices 36 degrees apart alternate between the tip radius r and the notch radius r/2. The
// first sits at turn − 90 degrees, which is straight above the centre when turn is 0, because y
// grows downwards.
void star_path(cairo_t* cr, Point c, double r, double turn) {
  const double inner = r * 0.5;
  for (int i = 0; i < 10; ++i) {
    const double a = (turn - 90.0 + 36.0 * i) * kDegrees;
    const double rr = i % 2 == 0 ? r : inner;
    const double x = c.x + rr * std::cos(a), y = c.y + rr * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

// A plump five-pointed golden star with a soft glow; turn in degrees.
void paint_star(cairo_t* cr, Point c, double r, double turn, double alpha) {
  if (alpha <= 0.0) return;
  cairo_save(cr);
  // Glow round the star.
  const Pattern glow = radial_gradient(c.x, c.y, r * 0.2, c.x, c.y, r * 2.1);
  add_stop(glow, 0.0, 0xfff2b0, 0.55 * alpha);
  add_stop(glow, 1.0, 0xfff2b0, 0.0);
  cairo_set_source(cr, glow.get());
  cairo_arc(cr, c.x, c.y, r * 2.1, 0, 2 * M_PI);
  cairo_fill(cr);
  // A plump body: the outline stroked with round joins rounds off the points.
  cairo_push_group(cr);
  const Pattern gold = radial_gradient(c.x - r * 0.35, c.y - r * 0.4, r * 0.1, c.x, c.y, r * 1.2);
  add_stop(gold, 0.0, 0xfff6c0);
  add_stop(gold, 0.45, 0xffd24a);
  add_stop(gold, 1.0, 0xc98a16);
  cairo_set_source(cr, gold.get());
  star_path(cr, c, r * 0.88, turn);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, r * 0.28);
  cairo_fill_preserve(cr);
  cairo_stroke(cr);
  // Bevel: the arms facing away from the light are darker.
  const Pattern bevel = linear_gradient(c.x - r, c.y - r, c.x + r, c.y + r);
  add_stop(bevel, 0.0, 0xffffff, 0.25);
  add_stop(bevel, 0.5, 0xffffff, 0.0);
  add_stop(bevel, 1.0, 0x804a00, 0.3);
  cairo_set_source(cr, bevel.get());
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  cairo_paint(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
  // Sparkle.
  set_rgb(cr, 0xffffff, 0.85 * alpha);
  ellipse_path(cr, c.x - r * 0.22, c.y - r * 0.25, r * 0.16, r * 0.1, -0.6);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

cairo_matrix_t head_to_picture(const CatPose& pose) { return cat::make_rig(pose).head; }

Point head_point(const CatPose& pose, Point local) {
  return cat::apply(head_to_picture(pose), local);
}

Point paw_point(const CatPose& pose, bool left) {
  const cat::Rig rig = cat::make_rig(pose);
  return cat::apply(left ? rig.paw_left : rig.paw_right, left ? cat::kPawLeft : cat::kPawRight);
}

Pattern across(double x0, double x1, std::initializer_list<unsigned> colours, double alpha) {
  Pattern p = linear_gradient(x0, 0, x1, 0);
  const double n = static_cast<double>(colours.size() - 1);
  int i = 0;
  for (unsigned c : colours) add_stop(p, i++ / n, c, alpha);
  return p;
}

void fill_lit(cairo_t* cr, std::initializer_list<unsigned> colours, double alpha) {
  double x0, y0, x1, y1;
  // The extents and the gradient both use the current user space. Callers therefore restore the
  // picture transform after building the path, which keeps the light running left to right on
  // screen.
  cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
  const Pattern p = across(x0, x1, colours, alpha);
  cairo_set_source(cr, p.get());
  cairo_fill(cr);
}

// The save and restore bracket only the scale, so the path keeps its elliptical shape. Sweeping 0
// to π with y downwards runs below the centre from right to left, and cairo_arc first draws a line
// from any current point.
void front_arc(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, M_PI);
  cairo_restore(cr);
}

void soft_ball(cairo_t* cr, Point c, double r, unsigned colour, double alpha) {
  const Pattern p = radial_gradient(c.x, c.y, 0, c.x, c.y, r);
  add_stop(p, 0.0, colour, alpha);
  add_stop(p, 0.6, colour, alpha * 0.5);
  add_stop(p, 1.0, colour, 0.0);
  cairo_set_source(cr, p.get());
  cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
  cairo_fill(cr);
}

// Full in the middle and thinning out faster than a straight ramp, so its edge never shows.
void soft_shadow(cairo_t* cr, Point centre, double rx, double ry, double alpha) {
  if (alpha <= 0.0) return;
  cairo_save(cr);
  cairo_translate(cr, centre.x, centre.y);
  cairo_scale(cr, rx, ry);
  const Pattern p = radial_gradient(0, 0, 0, 0, 0, 1);
  add_stop(p, 0.0, 0x140c08, alpha);
  add_stop(p, 0.5, 0x140c08, alpha * 0.6);
  add_stop(p, 1.0, 0x140c08, 0.0);
  cairo_set_source(cr, p.get());
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
}

void paint_star_ring(cairo_t* cr, const CatPose& pose, double phase, double alpha, bool far_side) {
  constexpr int kStars = 5;
  const Point centre = head_point(pose, {160, 84});
  for (int i = 0; i < kStars; ++i) {
    const double a = phase + i * 2.0 * M_PI / kStars;
    const double depth = std::sin(a);  // +1 nearest the viewer
    // Depth exactly 0 counts as near, so each star goes to exactly one of the two calls.
    if ((depth < 0.0) != far_side) continue;
    // With phase 0 the second star has a = 72°, depth ≈ 0.95, size ≈ 14.8 and an alpha factor of ≈
    // 0.99.
    const Point p{centre.x + 74.0 * std::cos(a), centre.y + 16.0 * depth};
    const double size = 11.5 + 3.5 * depth;
    paint_star(cr, p, size, a / kDegrees * 0.6 + i * 20, alpha * (0.8 + 0.2 * depth));
  }
}

}  // namespace tibbo::art::props
