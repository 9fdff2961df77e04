// The cleaver, the skull, the bomb and the sword.
#include <cmath>

#include "art/pointers/pictures.h"
#include "art/pointers/sprite.h"

namespace tibbo::art::pointers {
namespace {

constexpr unsigned kBlood = 0xc0141c;
constexpr unsigned kBloodLight = 0xf0444a;

}  // namespace

// Blade to the lower right of its front corner, which is the hotspot pixel; the handle
// sticks out behind, and blood runs off the edge.
Surface cleaver(Point hot) {
  Sprite sprite(hot);
  cairo_t* cr = sprite.shapes();

  // Handle: dark wood with two rivets, behind a steel bolster.
  cairo_new_path(cr);
  cairo_move_to(cr, 13, 0.6);
  cairo_line_to(cr, 18.8, 0.6);
  cairo_arc(cr, 18.8, 2.6, 2.0, -M_PI / 2, M_PI / 2);
  cairo_line_to(cr, 13, 4.6);
  cairo_close_path(cr);
  fill_gradient(cr, {0, 0.6}, {0, 4.6}, {0xa0683a, 0x7a4a26, 0x4e2e16});
  set_rgb(cr, 0xe8d8b0);
  pixels(cr, 15, 2, 1, 1);
  pixels(cr, 17, 2, 1, 1);
  cairo_fill(cr);
  pixels(cr, 12, 0, 2, 5);
  fill_gradient(cr, {0, 0}, {0, 5}, {0xb9c2cc, 0x76808c});

  // Blade: straight spine, the edge bellies a little towards the front.
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 12, 0);
  cairo_line_to(cr, 12, 8.8);
  cairo_curve_to(cr, 8, 9.3, 4, 9.8, 1.6, 9.8);
  cairo_curve_to(cr, 0.5, 9.8, 0, 9.2, 0, 8.2);
  cairo_close_path(cr);
  fill_gradient(cr, {0, 0}, {5, 9}, {0xe9eef2, 0xbfc8d1, 0x9ba6b2});
  // The honed bevel along the edge catches the light.
  cairo_move_to(cr, 0, 7.4);
  cairo_curve_to(cr, 4, 7.6, 8, 7.3, 12, 7.0);
  cairo_line_to(cr, 12, 8.8);
  cairo_curve_to(cr, 8, 9.3, 4, 9.8, 1.6, 9.8);
  cairo_curve_to(cr, 0.5, 9.8, 0, 9.2, 0, 8.2);
  cairo_close_path(cr);
  fill_gradient(cr, {0, 7}, {12, 9}, {0xffffff, 0xdfe6ec});
  // The hanging hole near the front corner.
  set_rgb(cr, 0x2a2e34);
  pixels(cr, 2, 2, 2, 2);
  cairo_fill(cr);

  // Blood along the front of the edge, a drip hanging off it and a drop falling.
  set_rgb(cr, kBlood);
  cairo_move_to(cr, 0.2, 8.0);
  cairo_curve_to(cr, 2.5, 8.2, 5.5, 8.4, 7.5, 8.2);
  cairo_line_to(cr, 7.5, 9.4);
  cairo_curve_to(cr, 5, 9.7, 2, 10, 0.6, 9.6);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_move_to(cr, 2.2, 9.5);
  cairo_line_to(cr, 2.2, 11);
  cairo_arc_negative(cr, 3.0, 11.6, 1.05, M_PI, 0);
  cairo_line_to(cr, 3.8, 9.5);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_move_to(cr, 7.5, 11.8);
  cairo_curve_to(cr, 8.2, 12.8, 8.9, 13.6, 8.9, 14.4);
  cairo_arc(cr, 7.5, 14.4, 1.4, 0, M_PI);
  cairo_curve_to(cr, 6.1, 13.6, 6.8, 12.8, 7.5, 11.8);
  cairo_close_path(cr);
  cairo_fill(cr);
  set_rgb(cr, kBloodLight);
  pixels(cr, 2, 11, 1, 1);
  pixels(cr, 7, 13, 1, 1);
  cairo_fill(cr);
  return sprite.finish();
}

// A skull seen from the front; a small blue square marks its upper left, on the hotspot.
Surface skull(Point hot) {
  Sprite sprite(hot);
  cairo_t* cr = sprite.shapes();

  const double cx = 11.5;
  smooth_closed(cr, {{cx, 1.0},
                     {cx + 5.2, 2.4},
                     {cx + 7.0, 6.8},
                     {cx + 6.2, 10.8},
                     {cx + 4.2, 12.8},
                     {cx + 3.6, 17.0},
                     {cx, 18.2},
                     {cx - 3.6, 17.0},
                     {cx - 4.2, 12.8},
                     {cx - 6.2, 10.8},
                     {cx - 7.0, 6.8},
                     {cx - 5.2, 2.4}});
  fill_ball(cr, {cx - 3, 4}, {cx - 1, 7}, 13, {0xffffff, 0xf1ebdc, 0xc9bea6, 0x9a8f7a});

  // Deep eye sockets, the nose and a row of teeth.
  set_rgb(cr, 0x241c18);
  ellipse_path(cr, cx - 2.9, 9.2, 2.1, 2.3, 0.2);
  ellipse_path(cr, cx + 2.9, 9.2, 2.1, 2.3, -0.2);
  cairo_fill(cr);
  cairo_move_to(cr, cx - 1.0, 12.2);
  cairo_line_to(cr, cx + 1.0, 12.2);
  cairo_line_to(cr, cx, 14.2);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_move_to(cr, cx - 3.0, 15.5);
  cairo_line_to(cr, cx + 3.0, 15.5);
  for (double x : {cx - 1.5, cx + 0.5, cx + 2.5}) {
    cairo_move_to(cr, x, 14.6);
    cairo_line_to(cr, x, 17.4);
  }
  stroke_dark(cr, 0.8);

  // The marker: a blue square outline whose top left pixel is the hotspot. Its middle is
  // cut out of the skull, so the outline runs round it inside and out.
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr, -1, -1, 8, 8);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_rectangle(cr, 0.5, 0.5, 5, 5);
  set_rgb(cr, 0x3d8bff);
  cairo_set_line_width(cr, 1.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_stroke(cr);
  return sprite.finish();
}

// A black ball with a bright highlight and a cap; the fuse leaves the cap through the
// hotspot pixel and burns at its end.
Surface bomb(Point hot) {
  Sprite sprite(hot);
  cairo_t* cr = sprite.shapes();
  const Point ball{-4.2, 8.6};
  const double r = 6.2;

  // Fuse first, so the cap sits over its root.
  smooth_open(cr, {{-0.3, 3.2}, {0.5, 0.5}, {1.5, -0.9}, {2.8, -1.8}});
  set_rgb(cr, 0xd9b98a);
  cairo_set_line_width(cr, 1.25);
  cairo_stroke(cr);

  cairo_arc(cr, ball.x, ball.y, r, 0, 2 * M_PI);
  fill_ball(cr, {ball.x - 2.6, ball.y - 2.8}, ball, r + 0.5,
            {0x7d869a, 0x3a4152, 0x1c2029, 0x0e1015});
  ellipse_path(cr, ball.x - 2.6, ball.y - 3.0, 1.6, 1.0, -0.7);
  set_rgb(cr, 0xe8eef8);
  cairo_fill(cr);

  cairo_save(cr);
  cairo_translate(cr, ball.x + 0.62 * r, ball.y - 0.78 * r);
  cairo_rotate(cr, 0.67);
  cairo_rectangle(cr, -1.8, -1.3, 3.6, 2.3);
  fill_gradient(cr, {-1.8, 0}, {1.8, 0}, {0xc2c9d2, 0x7d8692, 0x505862});
  cairo_restore(cr);

  // The spark: a hot core with short rays flying off it.
  const Point spark{3.5, -2.5};
  cairo_arc(cr, spark.x, spark.y, 1.5, 0, 2 * M_PI);
  fill_ball(cr, spark, spark, 1.8, {0xffffff, 0xfff27a, 0xffa21c});
  cairo_t* ink = sprite.ink();
  for (int i = 0; i < 8; ++i) {
    if (i == 3) continue;  // where the fuse comes in
    const double a = i * M_PI / 4;
    const double reach = i % 2 == 0 ? 3.5 : 3.3;
    cairo_move_to(ink, spark.x + 1.5 * std::cos(a), spark.y + 1.5 * std::sin(a));
    cairo_line_to(ink, spark.x + reach * std::cos(a), spark.y + reach * std::sin(a));
  }
  set_rgb(ink, 0xff7a10);
  cairo_set_line_width(ink, 1.0);
  cairo_set_line_cap(ink, CAIRO_LINE_CAP_BUTT);
  cairo_stroke(ink);
  return sprite.finish();
}

// A short sword pointing up to the right; the hotspot lies just off the blade's upper
// edge, close to the point.
Surface sword(Point hot) {
  Sprite sprite(hot);
  cairo_t* cr = sprite.shapes();
  // The sword lies along a diagonal 2.1 pixels below and right of the hotspot's centre,
  // which falls 9.2 pixels up the blade from this origin: just off its edge, near the point.
  cairo_translate(cr, -4.5, 8.5);
  cairo_rotate(cr, -M_PI / 4);
  // Now x runs from the pommel up to the point and y across the blade, downwards right.

  // Blade with a ridge: the upper half lit, the lower half in shade.
  cairo_move_to(cr, -1.5, -1.6);
  cairo_line_to(cr, 10.0, -1.6);
  cairo_line_to(cr, 13.2, 0.0);
  cairo_line_to(cr, 10.0, 1.6);
  cairo_line_to(cr, -1.5, 1.6);
  cairo_close_path(cr);
  fill_gradient(cr, {0, -1.6}, {0, 1.6}, {0xf6f9fc, 0xd2dae2, 0x8e9aa8});
  // Blood streaked down from the point.
  set_rgb(cr, kBlood);
  cairo_move_to(cr, 12.4, -0.2);
  cairo_curve_to(cr, 9, -0.6, 6, 0.4, 3.0, 0.2);
  cairo_line_to(cr, 3.0, 1.2);
  cairo_curve_to(cr, 6, 1.4, 9, 1.0, 12.6, 0.6);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_move_to(cr, 9.5, -1.4);
  cairo_line_to(cr, 7.0, -1.0);
  cairo_line_to(cr, 7.0, 0.0);
  cairo_line_to(cr, 9.5, -0.2);
  cairo_close_path(cr);
  cairo_fill(cr);

  // Cross guard, grip and pommel.
  cairo_rectangle(cr, -3.0, -4.6, 1.7, 9.2);
  fill_gradient(cr, {0, -4.6}, {0, 4.6}, {0xffe58a, 0xd9a838, 0x8a6214});
  cairo_rectangle(cr, -7.6, -1.1, 4.8, 2.2);
  fill_gradient(cr, {0, -1.1}, {0, 1.1}, {0x9a5e34, 0x6b3a1c, 0x401f0c});
  cairo_arc(cr, -8.7, 0, 1.7, 0, 2 * M_PI);
  fill_ball(cr, {-9.3, -0.7}, {-8.7, 0}, 1.9, {0xfff0b0, 0xd9a838, 0x8a6214});
  return sprite.finish();
}

}  // namespace tibbo::art::pointers
