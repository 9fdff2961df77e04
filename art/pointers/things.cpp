// The cup, the pile of dung and the football.
#include <cmath>

#include "art/pointers/pictures.h"
#include "art/pointers/sprite.h"

namespace tibbo::art::pointers {

// A steaming cup on its saucer, seen a little from above; the hotspot is the middle of
// the rim, in the coffee.
Surface cup(Point hot) {
  Sprite sprite(hot);
  cairo_t* cr = sprite.shapes();
  const double cx = 0.5, rim = 0.5;

  // Steam.
  for (double x : {cx - 2.5, cx + 2.5}) {
    const double lift = x < cx ? 0.0 : -0.8;
    smooth_open(
        cr,
        {{x, -2.6 + lift}, {x - 0.6, -4.2 + lift}, {x + 0.4, -6.0 + lift}, {x - 0.2, -7.6 + lift}});
    set_rgb(cr, 0xf4f6f8);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
  }

  // Saucer.
  ellipse_path(cr, cx, 9.0, 9.6, 2.3);
  fill_gradient(cr, {-9, 0}, {10, 0}, {0xffffff, 0xe9e6e0, 0xb9b3a8});
  ellipse_path(cr, cx, 8.6, 5.5, 1.2);
  set_rgb(cr, 0xcfc9be);
  cairo_fill(cr);

  // Handle.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx + 6.8, 3.6, 2.2, -M_PI / 2, M_PI / 2);
  set_rgb(cr, 0xd23a2c);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);

  // The cup: a red glaze, lit from the left.
  cairo_move_to(cr, cx - 6.0, rim);
  cairo_curve_to(cr, cx - 6.0, 4.5, cx - 4.8, 8.6, cx - 2.8, 8.8);
  cairo_line_to(cr, cx + 2.8, 8.8);
  cairo_curve_to(cr, cx + 4.8, 8.6, cx + 6.0, 4.5, cx + 6.0, rim);
  cairo_close_path(cr);
  fill_gradient(cr, {cx - 6, 0}, {cx + 6, 0}, {0xff8a70, 0xe04030, 0xa81c14, 0x7a100c});
  // The rim and the coffee in it.
  ellipse_path(cr, cx, rim, 6.0, 2.0);
  fill_gradient(cr, {cx - 6, 0}, {cx + 6, 0}, {0xffffff, 0xf2ece4, 0xc8beb4});
  ellipse_path(cr, cx, rim + 0.2, 4.8, 1.25);
  fill_gradient(cr, {0, rim - 1}, {0, rim + 1.4}, {0x2e170a, 0x5c3418, 0x7a4a24});
  return sprite.finish();
}

// A coiled brown pile in three turns, its tip on the hotspot, with stink rising off it.
Surface dung(Point hot) {
  Sprite sprite(hot);
  cairo_t* cr = sprite.shapes();
  const double cx = 0.5;

  // Stink: wavy lines without an outline of their own, so the waves stay sharp.
  cairo_t* ink = sprite.ink();
  for (double side : {-1.0, 1.0}) {
    const double x = cx + side * 6.5;
    smooth_open(
        ink,
        {{x + side * 0.5, 3.0}, {x - 0.9, 1.2}, {x + 0.9, -0.6}, {x - 0.9, -2.4}, {x + 0.5, -4.2}});
  }
  set_rgb(ink, 0x5aa82a);
  cairo_set_line_width(ink, 1.1);
  cairo_stroke(ink);

  struct Turn {
    double y, rx, ry;
  };
  const Turn turns[] = {{12.0, 8.6, 2.9}, {8.1, 6.4, 2.5}, {4.6, 4.3, 2.2}};
  for (const Turn& t : turns) {
    ellipse_path(cr, cx, t.y, t.rx, t.ry);
    fill_ball(cr, {cx - t.rx * 0.4, t.y - t.ry * 0.6}, {cx, t.y}, t.rx * 1.1,
              {0xc08a4e, 0x8a5a2c, 0x5a3616});
  }
  // Creases where each turn sits on the one below.
  for (int i = 1; i < 3; ++i) {
    const Turn& t = turns[i];
    cairo_save(cr);
    cairo_translate(cr, cx, t.y);
    cairo_scale(cr, t.rx, t.ry);
    cairo_arc(cr, 0, 0, 1, 0.12 * M_PI, 0.88 * M_PI);
    cairo_restore(cr);
    stroke_dark(cr, 0.8);
  }
  // The tip, curling up and over to the right.
  cairo_move_to(cr, cx - 2.6, 3.4);
  cairo_curve_to(cr, cx - 1.6, 1.4, cx - 0.8, 0.2, cx + 0.4, 0.0);
  cairo_curve_to(cr, cx + 1.2, 0.2, cx + 1.4, 1.0, cx + 0.6, 1.4);
  cairo_curve_to(cr, cx + 1.8, 2.4, cx + 2.8, 3.0, cx + 2.6, 3.6);
  cairo_close_path(cr);
  fill_gradient(cr, {cx - 2, 0}, {cx + 2.5, 3.5}, {0xc8945a, 0x8a5a2c, 0x5a3616});
  return sprite.finish();
}

// A football with a black pentagon in the middle, on the hotspot.
Surface football(Point hot) {
  Sprite sprite(hot);
  cairo_t* cr = sprite.shapes();
  const Point c{0.5, 0.5};
  const double r = 9.4;

  cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
  fill_ball(cr, {c.x - 3, c.y - 3.5}, c, r + 1, {0xffffff, 0xf2f3f5, 0xc6ccd6, 0x8e96a4});

  cairo_save(cr);
  cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
  cairo_clip(cr);
  auto pentagon = [&](Point at, double size, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 5; ++i) {
      const double a = turn - M_PI / 2 + i * 2 * M_PI / 5;
      cairo_line_to(cr, at.x + size * std::cos(a), at.y + size * std::sin(a));
    }
    cairo_close_path(cr);
  };
  // Seams from the middle pentagon's corners out to the five round the edge.
  for (int i = 0; i < 5; ++i) {
    const double a = -M_PI / 2 + i * 2 * M_PI / 5;
    cairo_move_to(cr, c.x + 2.6 * std::cos(a), c.y + 2.6 * std::sin(a));
    cairo_line_to(cr, c.x + 6.6 * std::cos(a), c.y + 6.6 * std::sin(a));
  }
  set_rgb(cr, 0x6c7280);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  for (int i = 0; i < 5; ++i) {
    const double a = -M_PI / 2 + i * 2 * M_PI / 5;
    pentagon({c.x + 9.0 * std::cos(a), c.y + 9.0 * std::sin(a)}, 3.0, a + M_PI / 2 + M_PI / 5);
  }
  pentagon(c, 3.3, 0.0);
  set_rgb(cr, 0x1c1e24);
  cairo_fill(cr);
  cairo_restore(cr);
  return sprite.finish();
}

}  // namespace tibbo::art::pointers
