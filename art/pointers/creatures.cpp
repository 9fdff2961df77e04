// The ladybird and the penguin.
#include <cmath>

#include "art/pointers/pictures.h"
#include "art/pointers/sprite.h"

namespace tibbo::art::pointers {

// A ladybird from above, head up; the hotspot is between its antennae, on the rim of its head.
Surface ladybird(Point hot) {
  Sprite sprite(hot);
  cairo_t* cr = sprite.shapes();
  const double cx = 0.5;

  // Legs peeping out at the sides.
  cairo_t* ink = sprite.ink();
  for (double side : {-1.0, 1.0}) {
    for (double y : {8.5, 12.0, 15.5}) {
      cairo_move_to(ink, cx + side * 6.5, y);
      cairo_line_to(ink, cx + side * 8.4, y + (y - 12.0) * 0.35);
    }
    cairo_move_to(ink, cx + side * 1.2, 2.2);
    cairo_curve_to(ink, cx + side * 1.6, 0.6, cx + side * 2.4, -0.6, cx + side * 3.4, -1.4);
  }
  set_rgb(ink, 0x120e0c);
  cairo_set_line_width(ink, 1.0);
  cairo_stroke(ink);
  for (double side : {-1.0, 1.0}) cairo_arc(ink, cx + side * 3.6, -1.6, 0.8, 0, 2 * M_PI);
  cairo_fill(ink);

  // Head and the black shield behind it, with its two white patches.
  ellipse_path(cr, cx, 3.9, 3.0, 2.7);
  ellipse_path(cr, cx, 6.0, 5.2, 2.6);
  set_rgb(cr, 0x1a1614);
  cairo_fill(cr);
  set_rgb(cr, 0xf4f0e8);
  ellipse_path(cr, cx - 3.2, 5.6, 1.1, 0.9);
  ellipse_path(cr, cx + 3.2, 5.6, 1.1, 0.9);
  cairo_fill(cr);

  // The wing cases.
  cairo_save(cr);
  cairo_rectangle(cr, -20, 6.6, 40, 20);
  cairo_clip(cr);
  ellipse_path(cr, cx, 11.5, 7.3, 7.0);
  fill_ball(cr, {cx - 3, 8.5}, {cx, 11.5}, 8.5, {0xff8a6a, 0xec2f20, 0xb41510, 0x7a0c08});
  cairo_restore(cr);
  // Seven spots and the seam between the cases.
  set_rgb(cr, 0x1a1614);
  cairo_arc(cr, cx, 7.6, 1.6, 0, 2 * M_PI);
  cairo_fill(cr);
  for (double side : {-1.0, 1.0}) {
    cairo_arc(cr, cx + side * 3.4, 10.0, 1.35, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx + side * 4.6, 14.0, 1.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx + side * 2.0, 16.0, 1.1, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_move_to(cr, cx, 7.0);
  cairo_line_to(cr, cx, 18.4);
  stroke_dark(cr, 0.9);
  // A glint on the shell.
  ellipse_path(cr, cx - 3.6, 11.8, 0.7, 1.3, 0.3);
  set_rgb(cr, 0xffffff, 0.9);
  cairo_fill(cr);
  return sprite.finish();
}

// A small penguin in a red scarf, facing us; the hotspot is the middle of its face.
Surface penguin(Point hot) {
  Sprite sprite(hot);
  cairo_t* cr = sprite.shapes();
  const double cx = 0.5;

  // Feet.
  set_rgb(cr, 0xf29a1e);
  ellipse_path(cr, cx - 2.4, 15.6, 2.0, 1.0);
  ellipse_path(cr, cx + 2.4, 15.6, 2.0, 1.0);
  cairo_fill(cr);
  // Flippers.
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, cx + side * 5.0, 5.5);
    cairo_curve_to(cr, cx + side * 7.4, 7.5, cx + side * 8.2, 10.5, cx + side * 7.8, 12.2);
    cairo_curve_to(cr, cx + side * 6.8, 11.6, cx + side * 5.4, 10.5, cx + side * 4.4, 9.4);
    cairo_close_path(cr);
    set_rgb(cr, 0x2a3142);
    cairo_fill(cr);
  }
  // Body: dark back, white front and face.
  smooth_closed(cr, {{cx, -4.2},
                     {cx + 4.2, -2.6},
                     {cx + 5.6, 2.0},
                     {cx + 6.3, 8.0},
                     {cx + 5.4, 13.4},
                     {cx, 15.4},
                     {cx - 5.4, 13.4},
                     {cx - 6.3, 8.0},
                     {cx - 5.6, 2.0},
                     {cx - 4.2, -2.6}});
  fill_ball(cr, {cx - 3, -2.0}, {cx, 4.0}, 12, {0x6a7896, 0x343c52, 0x1c2130});
  smooth_closed(cr, {{cx, 5.0},
                     {cx + 3.6, 6.5},
                     {cx + 4.4, 10.5},
                     {cx + 3.2, 14.0},
                     {cx, 14.8},
                     {cx - 3.2, 14.0},
                     {cx - 4.4, 10.5},
                     {cx - 3.6, 6.5}});
  fill_ball(cr, {cx - 1.5, 8}, {cx, 10}, 6, {0xffffff, 0xeef0f4, 0xc4cad4});
  // The face: two round cheeks meeting over the beak.
  cairo_new_path(cr);
  cairo_arc(cr, cx - 1.7, 0.8, 2.2, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx + 1.7, 0.8, 2.2, 0, 2 * M_PI);
  fill_ball(cr, {cx - 1.5, 0}, {cx, 1}, 4.5, {0xffffff, 0xf2f4f8, 0xcdd3dc});
  set_rgb(cr, 0x120e0c);
  pixels(cr, -2, 0, 1, 1);
  pixels(cr, 2, 0, 1, 1);
  cairo_fill(cr);
  cairo_move_to(cr, cx - 1.3, 2.0);
  cairo_line_to(cr, cx + 1.3, 2.0);
  cairo_line_to(cr, cx, 3.8);
  cairo_close_path(cr);
  set_rgb(cr, 0xf7a21c);
  cairo_fill(cr);

  // The scarf round the neck, one end hanging down on the right.
  cairo_move_to(cr, cx - 5.6, 4.0);
  cairo_curve_to(cr, cx - 2, 5.0, cx + 2, 5.0, cx + 5.6, 4.0);
  cairo_line_to(cr, cx + 5.8, 5.8);
  cairo_curve_to(cr, cx + 2, 6.8, cx - 2, 6.8, cx - 5.8, 5.8);
  cairo_close_path(cr);
  fill_gradient(cr, {0, 4}, {0, 6.8}, {0xff5a4a, 0xd0201c});
  cairo_move_to(cr, cx + 2.4, 5.6);
  cairo_line_to(cr, cx + 4.6, 5.6);
  cairo_line_to(cr, cx + 5.4, 10.2);
  cairo_line_to(cr, cx + 3.2, 10.2);
  cairo_close_path(cr);
  fill_gradient(cr, {cx + 2.4, 0}, {cx + 5.4, 0}, {0xf0403a, 0xa81410});
  return sprite.finish();
}

}  // namespace tibbo::art::pointers
