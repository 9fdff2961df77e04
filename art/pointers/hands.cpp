// The hands: the handshake, the flick and the "OK" sign.
#include <cmath>

#include "art/pointers/pictures.h"
#include "art/pointers/sprite.h"

namespace tibbo::art::pointers {
namespace {

constexpr unsigned kSkinLight = 0xffe0bd;
constexpr unsigned kSkin = 0xf6c18f;
constexpr unsigned kSkinShade = 0xd18f5c;

void skin(cairo_t* cr, Point from, Point to) {
  fill_gradient(cr, from, to, {kSkinLight, kSkin, kSkinShade});
}

void sleeve(cairo_t* cr, double x0, double y0, double x1, double y1, unsigned light,
            unsigned dark) {
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  fill_gradient(cr, {0, y0}, {0, y1}, {light, dark});
}

}  // namespace

// Two hands clasped, the forearms coming up from either side: the left hand in front with
// its fingers wrapped round the other, whose thumb lies over its knuckles; a small red
// heart above them on the hotspot.
Surface handshake(Point hot) {
  Sprite sprite(hot);
  cairo_t* cr = sprite.shapes();

  // The heart: two lobes over a point; the notch between them lies just above the hotspot.
  cairo_new_sub_path(cr);
  cairo_arc(cr, -0.9, 0.4, 1.55, M_PI * 0.75, M_PI * 2.0);
  cairo_arc(cr, 1.9, 0.4, 1.55, M_PI, M_PI * 2.25);
  cairo_line_to(cr, 0.5, 4.2);
  cairo_close_path(cr);
  fill_ball(cr, {-0.9, -0.2}, {0.5, 1.0}, 3.6, {0xff9a9a, 0xec2430, 0xa0101a});

  // The forearms come up from below on either side, in different sleeves.
  brush_path(cr, {{-7.2, 15.4}, {-4.6, 11.6}}, [](double) { return 3.8; });
  fill_gradient(cr, {-9, 11}, {-4, 16}, {0x8ab4ee, 0x4a7cc4, 0x24487e});
  brush_path(cr, {{10.2, 15.4}, {7.6, 11.6}}, [](double) { return 3.8; });
  fill_gradient(cr, {7, 11}, {12, 16}, {0xa8e07a, 0x5aa23a, 0x2e6a1e});

  // The right hand, behind: a deeper skin, its thumb up over the other's knuckles.
  smooth_closed(cr, {{9.2, 9.4},
                     {6.5, 7.6},
                     {1.0, 7.4},
                     {-2.6, 7.8},
                     {-3.0, 9.2},
                     {0.0, 10.0},
                     {4.0, 13.8},
                     {8.0, 13.8},
                     {9.4, 11.6}});
  fill_gradient(cr, {0, 7.4}, {0, 14}, {0xe8ac7c, 0xc0804e, 0x94582c});
  cairo_move_to(cr, -2.4, 9.4);
  cairo_curve_to(cr, 0.0, 9.6, 2.0, 9.4, 3.0, 9.0);
  stroke_dark(cr, 0.7);

  // The left hand in front, its fingers stacked round the other's palm.
  smooth_closed(cr, {{-5.8, 10.2},
                     {-3.0, 9.4},
                     {0.0, 9.6},
                     {5.0, 9.8},
                     {6.4, 11.0},
                     {6.2, 14.2},
                     {4.8, 15.0},
                     {0.0, 15.0},
                     {-2.5, 14.0},
                     {-5.2, 13.6}});
  skin(cr, {-4, 9}, {2, 15});
  for (double y : {11.5, 13.3}) {
    cairo_move_to(cr, 0.2, y);
    cairo_curve_to(cr, 2.0, y - 0.1, 4.0, y - 0.1, 6.2, y + 0.1);
  }
  cairo_move_to(cr, 0.2, 9.8);
  cairo_curve_to(cr, -0.2, 11.5, -0.2, 13.0, 0.2, 14.8);
  stroke_dark(cr, 0.75);
  return sprite.finish();
}

// A fist from the left with the index finger stretched out and its last joint crooked up;
// the fingertip is the hotspot.
Surface flick(Point hot) {
  Sprite sprite(hot);
  cairo_t* cr = sprite.shapes();

  sleeve(cr, -19.0, 0.5, -15.0, 10.5, 0x6f9fe0, 0x2c558f);

  // The fist, thumb side towards us.
  smooth_closed(cr, {{-15.4, -1.0},
                     {-12.0, -2.4},
                     {-7.6, -2.0},
                     {-5.0, 1.0},
                     {-4.6, 9.0},
                     {-6.2, 12.2},
                     {-12.0, 12.4},
                     {-15.4, 11.0}});
  skin(cr, {-15, -2}, {-6, 12});

  // The index finger, straight out and then bent sharply up at the last joint.
  const Pattern finger = linear_gradient(0, 0, 0, 7);
  add_stop(finger, 0.0, kSkinLight);
  add_stop(finger, 0.5, kSkin);
  add_stop(finger, 1.0, kSkinShade);
  brush_path(cr, {{-8.0, 4.5}, {-4.0, 4.5}, {-1.2, 4.5}}, [](double) { return 3.0; });
  cairo_set_source(cr, finger.get());
  cairo_fill(cr);
  brush_path(cr, {{-1.4, 5.0}, {-0.4, 3.0}, {0.5, 1.0}}, [](double) { return 2.7; });
  cairo_set_source(cr, finger.get());
  cairo_fill(cr);
  set_rgb(cr, 0xffe8e0);  // the nail
  pixels(cr, 1, 1, 1, 2);
  cairo_fill(cr);

  // Under it the thumb tucked in along the curled fingers, whose knuckles face us.
  cairo_move_to(cr, -12.5, 6.5);
  cairo_line_to(cr, -6.0, 6.5);
  cairo_move_to(cr, -9.5, 9.5);
  cairo_line_to(cr, -5.5, 9.5);
  stroke_dark(cr, 1.0);
  cairo_move_to(cr, -12.5, 5.2);
  cairo_line_to(cr, -8.0, 5.2);
  set_rgb(cr, kSkinLight);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  return sprite.finish();
}

// A hand making the "OK" sign: thumb and index finger meet in a ring on the left, whose
// left edge is the hotspot; the other three fingers stand up.
Surface ok_hand(Point hot) {
  Sprite sprite(hot);
  cairo_t* cr = sprite.shapes();
  const Point ring{5.0, 0.5};

  // The three raised fingers, two pixels wide with a pixel between them, the little one shortest.
  const double tops[] = {-10.0, -10.6, -8.6};
  for (int i = 0; i < 3; ++i) {
    const double x = 8.0 + 3.0 * i;
    cairo_move_to(cr, x, 1.0);
    cairo_line_to(cr, x, tops[i] + 1.0);
    cairo_arc(cr, x + 1.0, tops[i] + 1.0, 1.0, M_PI, 2 * M_PI);
    cairo_line_to(cr, x + 2.0, 1.0);
    cairo_close_path(cr);
    skin(cr, {x, 0}, {x + 2.0, 0});
  }
  // The palm and the wrist.
  smooth_closed(cr, {{7.5, -2.0},
                     {12.0, -2.4},
                     {16.0, -2.0},
                     {16.2, 4.0},
                     {14.6, 8.0},
                     {14.4, 10.4},
                     {9.4, 10.4},
                     {9.0, 7.0},
                     {6.5, 4.0}});
  skin(cr, {7, -2}, {15, 10});
  for (double x : {10.5, 13.5}) {
    cairo_move_to(cr, x, -3.0);
    cairo_line_to(cr, x, -1.4);
  }
  stroke_dark(cr, 1.0);

  // The ring: the index finger over the top, the thumb under it, their tips meeting on the left.
  cairo_new_sub_path(cr);
  cairo_arc(cr, ring.x, ring.y, 5.0, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, ring.x, ring.y, 2.6, 2 * M_PI, 0);
  skin(cr, {0, -4}, {9, 5});
  cairo_move_to(cr, 1.0, 1.5);
  cairo_line_to(cr, 2.6, 1.5);
  stroke_dark(cr, 1.0);
  return sprite.finish();
}

}  // namespace tibbo::art::pointers
