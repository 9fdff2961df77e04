// A cream pie in the face: the cat hears something off to the left and peers at it, the pie
// comes flying in and splats onto the face, the foil tin clings a moment, slides down and
// drops away, and the cat shakes its head, flinging the cream off, and licks its lips.
// The splat is where its sound starts (audible_events.h); the head shake is heard too.
#include <algorithm>
#include <cmath>

#include "art/cat/parts.h"
#include "art/paint/noise.h"
#include "art/scenes/actions/actions.h"
#include "art/scenes/actions/props.h"
#include "art/scenes/audible_events.h"

namespace tibbo::art {
namespace {

using props::head_point;
using props::head_to_picture;
using props::kDegrees;

// Cream colours: lit from the upper left, cool in the shade.
constexpr unsigned kCreamLit = 0xfffdf6;
constexpr unsigned kCreamMid = 0xf3ecdc;
constexpr unsigned kCreamShade = 0xcfc6b6;

// One shaded blob of whipped cream.
void cream_blob(cairo_t* cr, Point c, double r) {
  const Pattern body = radial_gradient(c.x - r * 0.35, c.y - r * 0.4, r * 0.1, c.x, c.y, r * 1.05);
  add_stop(body, 0.0, kCreamLit);
  add_stop(body, 0.55, kCreamMid);
  add_stop(body, 1.0, kCreamShade);
  cairo_set_source(cr, body.get());
  cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
  cairo_fill(cr);
}

// A glossy spot where a blob of cream catches the window.
void cream_gloss(cairo_t* cr, Point c, double r, double alpha) {
  const Pattern gloss = radial_gradient(c.x, c.y, 0.2, c.x, c.y, r);
  add_stop(gloss, 0.0, 0xffffff, 0.9 * alpha);
  add_stop(gloss, 1.0, 0xffffff, 0.0);
  cairo_set_source(cr, gloss.get());
  cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
  cairo_fill(cr);
}

// A blobby, lobed outline round centre (an ellipse rx by ry with `lobes` bulges).
void splat_path(cairo_t* cr, Point c, double rx, double ry, int lobes, double bulge,
                std::uint64_t seed) {
  Rng rng(seed);
  std::vector<Point> points;
  const int n = lobes * 2;
  for (int i = 0; i < n; ++i) {
    const double a = i * 2.0 * M_PI / n + rng.symmetric(0.1);
    const double k =
        i % 2 == 0 ? 1.0 + bulge * rng.range(0.5, 1.0) : 1.0 - bulge * rng.range(0.0, 0.4);
    points.push_back({c.x + rx * k * std::cos(a), c.y + ry * k * std::sin(a)});
  }
  smooth_closed(cr, points);
}

// Fills the current path with whipped cream: lit from the upper left, with a shaded rim
// below right and a bright rim above left, so the cream stands up off what is under it.
void cream_fill(cairo_t* cr, Point c, double r) {
  cairo_path_t* path = cairo_copy_path(cr);
  const Pattern body = radial_gradient(c.x - r * 0.3, c.y - r * 0.35, r * 0.05, c.x, c.y, r * 1.1);
  add_stop(body, 0.0, kCreamLit);
  add_stop(body, 0.5, kCreamMid);
  add_stop(body, 1.0, 0xd2c6ae);
  cairo_set_source(cr, body.get());
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  for (int i = 0; i < 3; ++i) {
    const double w = 2.0 + 3.0 * i;
    cairo_save(cr);
    cairo_translate(cr, 1.5 + 0.8 * i, 2.0 + 1.0 * i);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_restore(cr);
    set_rgb(cr, 0x7a6e5a, 0.2);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, -1.5, -2.0);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_restore(cr);
  set_rgb(cr, 0xffffff, 0.7);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_path_destroy(path);
}

// A cream pie seen from the side (cream up before turning), angle in degrees.
void paint_pie_side(cairo_t* cr, Point c, double scale, double angle) {
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_rotate(cr, angle * kDegrees);
  cairo_scale(cr, scale, scale);
  // Cream heaped on top: a row of shaded swirls.
  cairo_move_to(cr, -46, -8);
  cairo_curve_to(cr, -50, -16, -40, -20, -34, -18);
  cairo_curve_to(cr, -32, -26, -20, -28, -16, -22);
  cairo_curve_to(cr, -14, -33, 2, -36, 4, -26);
  cairo_curve_to(cr, 10, -32, 24, -30, 22, -20);
  cairo_curve_to(cr, 30, -24, 42, -20, 38, -14);
  cairo_curve_to(cr, 48, -14, 50, -8, 46, -8);
  cairo_close_path(cr);
  cream_fill(cr, {-6, -18}, 40);
  // Piped swirls on the cream.
  for (const double x : {-30.0, -8.0, 14.0, 34.0}) {
    set_rgb(cr, 0xb8ac96, 0.45);
    cairo_set_line_width(cr, 1.2);
    cairo_arc(cr, x, -15, 5.5, M_PI * 0.15, M_PI * 0.95);
    cairo_stroke(cr);
  }
  cream_gloss(cr, {-12, -27}, 5, 0.8);
  cream_gloss(cr, {-34, -18}, 3.5, 0.6);
  // A cherry on top.
  const Pattern cherry = radial_gradient(-1.5, -33.5, 0.5, 0, -31, 6);
  add_stop(cherry, 0.0, 0xff9a90);
  add_stop(cherry, 0.4, 0xd0202a);
  add_stop(cherry, 1.0, 0x6a0810);
  cairo_set_source(cr, cherry.get());
  cairo_arc(cr, 0, -31, 5.5, 0, 2 * M_PI);
  cairo_fill(cr);
  set_rgb(cr, 0x5a3a18, 0.9);
  cairo_set_line_width(cr, 1.1);
  cairo_move_to(cr, 0.5, -36);
  cairo_curve_to(cr, 1, -40, 3, -43, 6, -44);
  cairo_stroke(cr);
  // The fluted foil tin, narrower at the bottom.
  cairo_move_to(cr, -44, -8);
  cairo_line_to(cr, 44, -8);
  cairo_line_to(cr, 36, 8);
  cairo_line_to(cr, -36, 8);
  cairo_close_path(cr);
  const Pattern foil = linear_gradient(-44, 0, 44, 0);
  add_stop(foil, 0.0, 0xf4f4f0);
  add_stop(foil, 0.3, 0xc8c8c4);
  add_stop(foil, 0.55, 0xe8e8e4);
  add_stop(foil, 1.0, 0x7a7a78);
  cairo_set_source(cr, foil.get());
  cairo_fill(cr);
  set_rgb(cr, 0x5a5a58, 0.35);
  cairo_set_line_width(cr, 0.8);
  for (int i = -10; i <= 10; ++i) {
    const double x = i * 4.0;
    cairo_move_to(cr, x, -7.5);
    cairo_line_to(cr, x * 0.82, 7.5);
  }
  cairo_stroke(cr);
  // Crimped rim and the pastry crust peeping over it.
  const Pattern crust = linear_gradient(0, -12, 0, -6);
  add_stop(crust, 0.0, 0xe8b878);
  add_stop(crust, 1.0, 0xa8703a);
  cairo_set_source(cr, crust.get());
  cairo_rectangle(cr, -45, -11, 90, 4);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The pie's foil tin seen from behind, pressed flat onto something; splat (0 .. 1)
// pushes cream out round its rim.
void paint_pie_back(cairo_t* cr, Point c, double r, double angle, double splat) {
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_rotate(cr, angle * kDegrees);
  // Cream squeezed out round the rim.
  if (splat > 0.0) {
    const double reach = r * (1.0 + 0.2 * splat);
    splat_path(cr, {0, 0}, reach, reach, 7, 0.18 * splat, 0x5b1a7u);
    cream_fill(cr, {0, 0}, reach);
    // Flecks flung off at the splat.
    Rng rng(0x5b1a8u);
    for (int i = 0; i < 10; ++i) {
      const double a = rng.range(0, 2 * M_PI);
      const double d = reach * rng.range(1.15, 1.5) * (0.7 + 0.3 * splat);
      const double br = rng.range(2.5, 5.0) * splat;
      cream_blob(cr, {d * std::cos(a), d * std::sin(a)}, br);
    }
  }
  // The tin's base, seen from behind: a dished disc with rings pressed in, and the
  // fluted wall sloping out to the crimped rim.
  const Pattern wall = radial_gradient(-r * 0.3, -r * 0.3, r * 0.2, 0, 0, r);
  add_stop(wall, 0.0, 0xf2f2ee);
  add_stop(wall, 0.6, 0xbcbcb8);
  add_stop(wall, 0.9, 0x8a8a86);
  add_stop(wall, 1.0, 0x6a6a66);
  cairo_set_source(cr, wall.get());
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  cairo_fill(cr);
  set_rgb(cr, 0x505050, 0.22);
  cairo_set_line_width(cr, 0.9);
  for (int i = 0; i < 48; ++i) {
    const double a = i * 2.0 * M_PI / 48;
    cairo_move_to(cr, r * 0.74 * std::cos(a), r * 0.74 * std::sin(a));
    cairo_line_to(cr, r * 0.98 * std::cos(a), r * 0.98 * std::sin(a));
  }
  cairo_stroke(cr);
  const Pattern base = linear_gradient(-r * 0.7, -r * 0.7, r * 0.7, r * 0.7);
  add_stop(base, 0.0, 0xfafaf6);
  add_stop(base, 0.45, 0xd6d6d2);
  add_stop(base, 1.0, 0x9a9a96);
  cairo_set_source(cr, base.get());
  cairo_arc(cr, 0, 0, r * 0.72, 0, 2 * M_PI);
  cairo_fill(cr);
  for (const double ring : {0.6, 0.42}) {
    set_rgb(cr, 0x6a6a66, 0.3);
    cairo_set_line_width(cr, 1.4);
    cairo_arc(cr, 0.6, 0.8, r * ring, 0, 2 * M_PI);
    cairo_stroke(cr);
    set_rgb(cr, 0xffffff, 0.45);
    cairo_set_line_width(cr, 1.0);
    cairo_arc(cr, -0.5, -0.6, r * ring, 0, 2 * M_PI);
    cairo_stroke(cr);
  }
  // The window's sheen across the foil.
  const Pattern sheen = linear_gradient(-r, -r * 0.2, -r * 0.2, r * 0.4);
  add_stop(sheen, 0.0, 0xffffff, 0.0);
  add_stop(sheen, 0.5, 0xffffff, 0.45);
  add_stop(sheen, 1.0, 0xffffff, 0.0);
  cairo_set_source(cr, sheen.get());
  cairo_arc(cr, 0, 0, r * 0.72, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Cream left on the face, in head coordinates; amount 1 fresh .. 0 gone, drip (0 .. 1)
// how far it has run down, eyes (0 .. 1) how far the eyes have blinked clear of it.
void paint_face_cream(cairo_t* cr, const CatPose& pose, double amount, double drip, double eyes) {
  if (amount <= 0.0) return;
  const cairo_matrix_t head = head_to_picture(pose);
  cairo_save(cr);
  cairo_transform(cr, &head);
  // The cream is built up on a layer of its own, softened a touch and laid on at once.
  cairo_matrix_t to_pixels;
  cairo_get_matrix(cr, &to_pixels);
  cairo_surface_t* target = cairo_get_target(cr);
  const Surface layer = make_surface(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(target),
                                     cairo_image_surface_get_height(target));
  const Context layer_cr = make_context(layer.get());
  cairo_set_matrix(layer_cr.get(), &to_pixels);
  cairo_t* const outer = cr;
  cr = layer_cr.get();
  const double shrink = 0.6 + 0.4 * amount;
  const Point centre{160, 164 + 6 * drip};
  // The shadow the cream casts on the fur, then the smear itself.
  cairo_save(cr);
  cairo_translate(cr, 3, 5);
  splat_path(cr, centre, 60 * shrink, 36 * shrink, 8, 0.25, 0xc7ea3u);
  cairo_restore(cr);
  set_rgb(cr, 0x1a1008, 0.18);
  cairo_fill(cr);
  // Drips running down the cheeks and the muzzle, each with a bead at its end.
  const double drips[][3] = {{116, 180, 1.0}, {137, 188, 0.65}, {180, 190, 0.85}, {205, 182, 0.55}};
  for (const auto& d : drips) {
    const double len = (6 + 30 * d[2]) * drip * shrink;
    const double w = 6.0 * shrink;
    const Point top{d[0], d[1] - 10};
    const Point end{d[0] + 1.0, d[1] + len};
    cairo_move_to(cr, top.x - w, top.y);
    cairo_curve_to(cr, top.x - w * 0.7, top.y + len * 0.6, end.x - w * 0.8, end.y - w,
                   end.x - w * 0.8, end.y);
    cairo_arc_negative(cr, end.x, end.y, w * 0.8, M_PI, 0);
    cairo_curve_to(cr, end.x + w * 0.8, end.y - w, top.x + w * 0.7, top.y + len * 0.6, top.x + w,
                   top.y);
    cairo_close_path(cr);
    cream_fill(cr, end, w * 2);
  }
  splat_path(cr, centre, 60 * shrink, 36 * shrink, 8, 0.25, 0xc7ea3u);
  cream_fill(cr, centre, 60 * shrink);
  // Smeared ridges: a bright crest over a shaded trough.
  const double ridges[][4] = {
      {122, 160, 24, 0.2}, {150, 182, 30, -0.1}, {186, 178, 22, 0.15}, {168, 158, 18, -0.2}};
  for (const auto& g : ridges) {
    const Point a{g[0] - g[2] * 0.5, g[1] + 6 * drip},
        b{g[0] + g[2] * 0.5, g[1] + 6 * drip + g[2] * g[3]};
    const Point mid = lerp(a, b, 0.5) + Point{0, -5};
    set_rgb(cr, 0x8a7e6a, 0.3 * shrink);
    taper(cr, {a + Point{0, 2.5}, mid + Point{0, 2.5}, b + Point{0, 2.5}}, 1.0, 3.0);
    set_rgb(cr, 0xffffff, 0.8 * shrink);
    taper(cr, {a, mid, b}, 0.8, 2.4);
  }
  // Dollops heaped on the smear.
  const double dollops[][3] = {
      {140, 150, 15}, {176, 148, 13}, {158, 172, 14}, {124, 170, 10}, {195, 168, 11}};
  for (const auto& d : dollops) {
    const Point c{d[0], d[1] + 6 * drip};
    const double r = d[2] * shrink;
    splat_path(cr, c, r, r * 0.85, 5, 0.15, static_cast<std::uint64_t>(d[0] * 7 + d[1]));
    cream_fill(cr, c, r);
  }
  // The mass of cream rounds over the face: lit at the upper left, shaded lower right.
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  const Pattern dome = radial_gradient(140, 145, 5, 160, 165, 75);
  add_stop(dome, 0.0, 0xffffff, 0.3);
  add_stop(dome, 0.6, 0x8a7e6a, 0.0);
  add_stop(dome, 1.0, 0x6a5e4a, 0.22);
  cairo_set_source(cr, dome.get());
  cairo_paint(cr);
  // The eyes blinking clear: the cream wiped thin round them.
  if (eyes > 0.0) {
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    for (const Point e : {cat::kEyeLeft, cat::kEyeRight}) {
      const double r = 28 * eyes;
      const Pattern hole = radial_gradient(e.x, e.y, 1, e.x, e.y, r);
      add_stop(hole, 0.0, 0x000000, 1.0);
      add_stop(hole, 0.5, 0x000000, 1.0);
      add_stop(hole, 1.0, 0x000000, 0.0);
      cairo_set_source(cr, hole.get());
      ellipse_path(cr, e.x, e.y, r, r * 0.8);
      cairo_fill(cr);
    }
  }
  cr = outer;
  cairo_surface_flush(layer.get());
  blur_surface(layer.get(), 0.5);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, layer.get(), 0, 0);
  cairo_paint_with_alpha(cr, std::min(1.0, amount * 1.6));
  cairo_restore(cr);
  // Glossy spots on the dollops.
  const double gloss[][3] = {
      {135, 144, 5}, {172, 143, 4.5}, {154, 166, 4.5}, {121, 166, 3}, {192, 163, 3}};
  for (const auto& g : gloss) cream_gloss(cr, {g[0], g[1] + 6 * drip}, g[2] * shrink, amount);
  cairo_restore(cr);
}

// Blobs of cream flung off the face by a shake of the head, t 0 .. 1 across their flight.
void paint_flung_cream(cairo_t* cr, const CatPose& pose, double t) {
  if (t <= 0.0 || t >= 1.0) return;
  // Where each blob leaves the face (head coordinates) and its flight: out to the sides
  // and up, then falling.
  struct Blob {
    double x, y, vx, vy, r;
  };
  static constexpr Blob kBlobs[] = {{118, 160, -150, -60, 9}, {112, 184, -170, 10, 7},
                                    {128, 140, -90, -120, 6}, {202, 158, 160, -70, 9},
                                    {208, 180, 150, 20, 7},   {190, 138, 80, -130, 6},
                                    {150, 190, -40, 60, 5},   {176, 192, 50, 70, 5}};
  const double flight = 0.35 * t;  // seconds, roughly: three frames
  cairo_save(cr);
  for (const Blob& b : kBlobs) {
    const Point from = head_point(pose, {b.x, b.y});
    const Point at{from.x + b.vx * flight, from.y + b.vy * flight + 700 * flight * flight};
    const double r = b.r * (1.0 - 0.35 * t);
    cairo_push_group(cr);
    cream_blob(cr, at, r);
    cream_gloss(cr, at + Point{-r * 0.3, -r * 0.35}, r * 0.4, 0.8);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 1.0 - ease(0.6, 1.0, t));
  }
  cairo_restore(cr);
}

}  // namespace

// The keys below are frames of the action at the table's count.
const int kTimeline = table_frame_count(data::action::pie);

ActionFrame draw_pie(int frame, int count) {
  ActionFrame out;
  if (frame >= count) return out;
  const double f = timeline_frame(frame, count, kTimeline);
  constexpr double kHit = audible::kPieSplat;
  constexpr double kShake = audible::kPieShake;
  constexpr double kFlight = 5.0;  // frames from the pie coming into sight to the splat

  const double notice = envelope(2, 5, kHit - 1, kHit, f);
  const double brace = envelope(kHit - 3, kHit - 1, kHit, kHit + 1, f);
  const double recoil = envelope(kHit - 0.6, kHit, kHit + 1, kHit + 3, f);
  const double messy = envelope(kHit - 0.5, kHit, kShake, kShake + 2.5, f);
  const double shake = envelope(kShake - 1, kShake, kShake + 1, kShake + 2, f);
  const double eyes_clear = ease(kShake - 0.5, kShake + 1, f);
  const double lick = envelope(kShake + 1, kShake + 1.8, kShake + 2.2, kShake + 2.9, f);

  CatPose& p = out.pose;
  // Something off to the left: ears turn to it, a puzzled tilt, a peer; then wide eyes.
  p.gaze_x = -0.7 * notice - 0.2 * brace;
  p.pupil = 0.3 + 0.2 * notice + 0.35 * brace;
  p.ear_left.angle = -10.0 * notice;
  p.ear_left.perk = 0.6 * notice * (1.0 - brace);
  p.head_tilt = -4.0 * notice * (1.0 - brace) + 6.0 * recoil +
                9.0 * shake * std::cos(M_PI * (f - kShake));  // side to side on each frame
  p.head_dy = -6.0 * recoil + 2.0 * messy;
  p.head_dx = 5.0 * recoil + 3.0 * shake * std::cos(M_PI * (f - kShake));
  p.lean = 2.5 * recoil;
  p.squash = 0.04 * recoil;
  p.ear_left.flatten = p.ear_right.flatten = std::max({0.5 * brace, 0.8 * recoil, 0.45 * messy});
  const double hidden = f >= kHit ? 1.0 - eyes_clear : 0.0;
  p.eye_left.open = p.eye_right.open = (1.0 - hidden) * (1.0 - 0.35 * messy) * (1.0 - 0.7 * shake);
  p.eye_left.squint = p.eye_right.squint = std::max(0.6 * hidden, shake);
  p.whisker_twitch = -0.7 * messy + 0.4 * brace;
  p.mouth.smile = -0.35 * messy;
  p.mouth.tongue = 0.8 * lick;
  p.mouth.shift = 0.7 * lick * std::sin((f - kShake - 1) * 2.5);

  const CatPose pose = p;
  const double cream = 1.0 - ease(kShake - 0.5, kShake + 1.5, f);
  const double drip = ease(kHit + 0.5, kShake, f);
  const double flung = (f - (kShake - 0.5)) / 3.0;
  if (f >= kHit) {
    // Where the tin is: stuck on, sliding down the face, then dropping away.
    const double slide = 36.0 * ease(kHit + 0.5, kHit + 2, f);
    const double fall = std::max(0.0, f - (kHit + 1.5));
    const bool tin = fall < 3.5;
    Point tin_at = props::head_point(pose, {160, 162 + slide});
    tin_at = tin_at + Point{-8.0 * fall, 14.0 * fall * fall};
    const double tin_turn = -12.0 * fall * fall;
    const double splat = 1.0 - 0.5 * ease(kHit, kHit + 2, f);
    out.front = [pose, cream, drip, eyes_clear, tin, tin_at, tin_turn, splat, flung](cairo_t* cr) {
      paint_face_cream(cr, pose, cream, drip, eyes_clear);
      paint_flung_cream(cr, pose, flung);
      if (tin) paint_pie_back(cr, tin_at, 54, tin_turn, splat);
    };
  } else if (f > kHit - kFlight) {
    // In flight from the left, turning its cream towards the face.
    const double u = (f - (kHit - kFlight)) / kFlight;
    const Point at{lerp(-90.0, 118.0, u), lerp(250.0, 172.0, u) - 30.0 * std::sin(M_PI * u)};
    const double turn = lerp(-10.0, 70.0, u * u);
    const double scale = lerp(1.75, 1.45, u);
    out.front = [at, turn, scale](cairo_t* cr) { paint_pie_side(cr, at, scale, turn); };
  }
  return out;
}

}  // namespace tibbo::art
