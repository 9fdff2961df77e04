/*
 * Draws pointer pictures at four times the cursor's resolution on two canvases, shapes and ink,
 * whose contexts put the origin at the hotspot pixel's top left corner in cursor pixel units.
 * finish averages both down, outlines the shapes with one pixel of the edge colour and lays the
 * ink over them, giving pixels that are fully opaque or fully transparent.
 */
#include "art/pointers/sprite.h"

#include <cmath>

#include "data/pointer_pictures.h"

#include "art/paint/cursor_file.h"

namespace tibbo::art::pointers {
namespace {

constexpr int kSide = tibbo::data::pointerPictureSide;
constexpr int kFine = 4;  // canvas pixels per cursor pixel while drawing

Context fine_context(cairo_surface_t* surface, Point hot) {
  Context cr = make_context(surface);
  cairo_scale(cr.get(), kFine, kFine);
  // Flooring a pixel centre such as 5.5 gives that pixel's corner, so 0.5 in a drawing is the
  // hotspot pixel's centre.
  cairo_translate(cr.get(), std::floor(hot.x), std::floor(hot.y));
  cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
  return cr;
}

struct Reduced {
  Rgb colour;  // straight
  float alpha = 0;
};

// Box filter from the fine canvas down to cursor pixels.
std::vector<Reduced> reduce(cairo_surface_t* fine) {
  cairo_surface_flush(fine);
  std::vector<Reduced> out(static_cast<std::size_t>(kSide) * kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < kFine; ++dy) {
        const std::uint32_t* row = pixel_row(fine, y * kFine + dy);
        for (int dx = 0; dx < kFine; ++dx) {
          const std::uint32_t p = row[x * kFine + dx];
          // Shifts read the native ARGB32 word: byte 0 blue, 1 green, 2 red, 3 alpha.
          for (int c = 0; c < 4; ++c) sum[c] += static_cast<float>((p >> (8 * c)) & 0xff);
        }
      }
      Reduced& r = out[static_cast<std::size_t>(y) * kSide + x];
      const float n = 255.0f * kFine * kFine;
      r.alpha = sum[3] / n;
      // Cairo keeps colour premultiplied, so dividing by the averaged alpha gives straight colour;
      // fully transparent pixels stay black.
      if (r.alpha > 0.0f) r.colour = Rgb{sum[2] / n, sum[1] / n, sum[0] / n} * (1.0f / r.alpha);
    }
  }
  return out;
}

}  // namespace

Sprite::Sprite(Point hot)
    : shapes_(make_surface(CAIRO_FORMAT_ARGB32, kSide * kFine, kSide * kFine)),
      ink_(make_surface(CAIRO_FORMAT_ARGB32, kSide * kFine, kSide * kFine)),
      shapes_cr_(fine_context(shapes_.get(), hot)),
      ink_cr_(fine_context(ink_.get(), hot)) {}

Surface Sprite::finish() {
  const std::vector<Reduced> shapes = reduce(shapes_.get());
  const std::vector<Reduced> ink = reduce(ink_.get());
  const Rgb edge = rgb_hex(kCursorEdgeColour);
  // A cursor pixel belongs to a shape once half of its fine pixels are covered.
  auto shown = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < kSide && y < kSide &&
           shapes[static_cast<std::size_t>(y) * kSide + x].alpha >= 0.5f;
  };

  Surface out = make_surface(CAIRO_FORMAT_ARGB32, kSide, kSide);
  cairo_surface_flush(out.get());
  for (int y = 0; y < kSide; ++y) {
    std::uint32_t* row = pixel_row(out.get(), y);
    for (int x = 0; x < kSide; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kSide + x;
      bool opaque = true;
      Rgb colour = edge;
      if (shown(x, y)) {
        // Part-covered shape pixels lean toward the edge colour: at alpha 0.75 the colour is three
        // quarters shape, one quarter edge.
        colour = mix(edge, shapes[i].colour, shapes[i].alpha);
      } else {
        opaque = false;
        // An uncovered pixel touching a shown one, diagonals included, becomes outline.
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) opaque = opaque || shown(x + dx, y + dy);
      }
      // Ink of half coverage or more makes a transparent pixel opaque without an outline of its
      // own; weaker ink only tints pixels already opaque.
      if (ink[i].alpha >= 0.5f && !opaque) {
        opaque = true;
        colour = mix(edge, ink[i].colour, ink[i].alpha);
      } else if (opaque) {
        colour = mix(colour, ink[i].colour, ink[i].alpha);
      }
      row[x] = opaque ? pack_argb(colour, 1.0f) : 0u;
    }
  }
  cairo_surface_mark_dirty(out.get());
  return out;
}

void stroke_dark(cairo_t* cr, double width) {
  set_rgb(cr, kCursorEdgeColour);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void fill_gradient(cairo_t* cr, Point from, Point to, std::initializer_list<unsigned> colours) {
  const Pattern p = linear_gradient(from.x, from.y, to.x, to.y);
  const double n = static_cast<double>(colours.size() - 1);
  int i = 0;
  // Stops are spread evenly: three colours sit at 0, 0.5 and 1.
  for (unsigned c : colours) add_stop(p, n > 0 ? i++ / n : 0.0, c);
  cairo_set_source(cr, p.get());
  cairo_fill(cr);
}

void fill_ball(cairo_t* cr, Point light, Point centre, double r,
               std::initializer_list<unsigned> colours) {
  // The gradient widens from the light point to a circle of radius r round centre, so the
  // highlight sits off centre.
  const Pattern p = radial_gradient(light.x, light.y, 0, centre.x, centre.y, r);
  const double n = static_cast<double>(colours.size() - 1);
  int i = 0;
  for (unsigned c : colours) add_stop(p, n > 0 ? i++ / n : 0.0, c);
  cairo_set_source(cr, p.get());
  cairo_fill(cr);
}

// Under fine_context's integer transform, whole-unit rectangles cover exact cursor pixels counted
// from the hotspot pixel.
void pixels(cairo_t* cr, int x, int y, int w, int h) { cairo_rectangle(cr, x, y, w, h); }

}  // namespace tibbo::art::pointers
