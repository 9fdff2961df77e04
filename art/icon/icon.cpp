#include "art/icon/icon.h"

#include <cmath>

#include "art/cat/cat.h"

namespace tibbo::art {
namespace {

constexpr double kViewCentreX = 160.0;  // picture point in the middle of the icon
constexpr double kViewCentreY = 161.0;
constexpr double kViewSize = 182.0;  // picture units across the icon

Canvas icon_canvas(int size) {
  Canvas canvas;
  canvas.width = size;
  canvas.height = size;
  canvas.scale = size / kViewSize;
  canvas.origin_x = kViewCentreX - kViewSize / 2;
  canvas.origin_y = kViewCentreY - kViewSize / 2;
  return canvas;
}

void tile_path(cairo_t* cr, double size, bool rounded) {
  if (!rounded) {
    cairo_rectangle(cr, 0, 0, size, size);
    return;
  }
  const double r = size * 0.18;
  cairo_new_sub_path(cr);
  cairo_arc(cr, size - r, r, r, -M_PI / 2, 0);
  cairo_arc(cr, size - r, size - r, r, 0, M_PI / 2);
  cairo_arc(cr, r, size - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, r, r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void paint_warm_tile(cairo_t* cr, double size) {
  const Pattern warm =
      radial_gradient(size * 0.35, size * 0.3, size * 0.05, size * 0.5, size * 0.5, size * 0.75);
  cairo_pattern_add_color_stop_rgb(warm.get(), 0.0, 0.74, 0.52, 0.36);
  cairo_pattern_add_color_stop_rgb(warm.get(), 0.6, 0.48, 0.31, 0.21);
  cairo_pattern_add_color_stop_rgb(warm.get(), 1.0, 0.27, 0.17, 0.12);
  cairo_set_source(cr, warm.get());
  cairo_paint(cr);
}

// The cat's own face, fur and all, framed as a close-up.
void draw_detailed(cairo_surface_t* tile, int size) {
  CatPose pose;
  pose.pupil = 0.36;
  CatOptions options;
  options.floor_shadow = false;
  draw_cat(tile, icon_canvas(size), pose, options);
}

// The flat face, in units of a 32-unit square scaled to the icon; each feature is rounded
// to whole pixels at the icon's size so that its edges stay sharp.
class FlatFace {
 public:
  FlatFace(cairo_t* cr, int size) : cr_(cr), unit_(size / 32.0) {}

  double px(double units) const { return std::round(units * unit_); }
  // At least one pixel, however small the icon.
  double span(double units) const { return std::max(1.0, std::round(units * unit_)); }

  void draw(int size) {
    const bool tiny = size < 24;
    // Ears first, under the head: grey triangles with pink insides (the insides only where
    // there is room for them).
    for (const int side : {-1, 1}) {
      const double base = 16 + side * 10.5, tip = 16 + side * 12.5, inner = 16 + side * 3.5;
      ear(base, tip, inner, 0x8f8f8c);
      if (!tiny) ear(16 + side * 10.0, 16 + side * 11.3, 16 + side * 5.5, 0xd8989a, 3.2, 11.0);
    }
    // The head: a wide rounded face in the tabby's grey, a lighter muzzle.
    cairo_save(cr_);
    cairo_translate(cr_, px(16), px(18.5));
    cairo_scale(cr_, px(13.5), px(11.5));
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr_);
    set_rgb(cr_, 0x8f8f8c);
    cairo_fill(cr_);
    if (!tiny) {
      // Three dark stripes on the forehead.
      set_rgb(cr_, 0x4a4846);
      for (const double x : {13.0, 16.0, 19.0}) {
        const double top = x == 16.0 ? 8.5 : 9.5;
        cairo_rectangle(cr_, px(x) - span(1.2) / 2, px(top), span(1.2), px(13.5) - px(top));
      }
      cairo_fill(cr_);
      cairo_save(cr_);
      cairo_translate(cr_, px(16), px(24));
      cairo_scale(cr_, px(6.5), px(4.8));
      cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr_);
      set_rgb(cr_, 0xdcd8d0);
      cairo_fill(cr_);
    }
    // Green eyes with dark slit pupils.
    for (const int side : {-1, 1}) {
      const double cx = px(16 + side * 6.0), cy = px(17.5);
      const double w = span(tiny ? 6.0 : 5.0), h = span(tiny ? 6.0 : 5.0);
      cairo_rectangle(cr_, cx - w / 2, cy - h / 2, w, h);
      set_rgb(cr_, 0x8ec04a);
      cairo_fill(cr_);
      const double pw = span(tiny ? 2.0 : 1.6);
      cairo_rectangle(cr_, std::round(cx - pw / 2), cy - h / 2, pw, h);
      set_rgb(cr_, 0x101008);
      cairo_fill(cr_);
      if (!tiny) {
        const double glint = span(1.0);
        cairo_rectangle(cr_, std::round(cx + pw / 2), cy - h / 2, glint, glint);
        set_rgb(cr_, 0xffffff);
        cairo_fill(cr_);
      }
    }
    // The pink nose, a small downward triangle (a block at the smallest size).
    if (tiny) {
      cairo_rectangle(cr_, px(16) - span(2) / 2, px(21.5), span(2), span(2));
    } else {
      cairo_move_to(cr_, px(13.8), px(21.5));
      cairo_line_to(cr_, px(18.2), px(21.5));
      cairo_line_to(cr_, px(16), px(24));
      cairo_close_path(cr_);
    }
    set_rgb(cr_, 0xe08088);
    cairo_fill(cr_);
    if (size >= 40) {
      // Whiskers, one pixel wide, where they have room.
      cairo_set_line_width(cr_, 1.0);
      set_rgb(cr_, 0xf4f0e8, 0.9);
      for (const int side : {-1, 1})
        for (const double dy : {-1.0, 1.0}) {
          cairo_move_to(cr_, px(16 + side * 6.0), px(24.5) + 0.5);
          cairo_line_to(cr_, px(16 + side * 15.0), px(24.5 + dy * 1.8) + 0.5);
        }
      cairo_stroke(cr_);
    }
  }

 private:
  // A triangle from the head's edge (base) up to the tip, its inner foot at `inner`.
  void ear(double base, double tip, double inner, unsigned colour, double top = 1.5,
           double foot = 12.0) {
    cairo_move_to(cr_, px(base), px(foot + 3));
    cairo_line_to(cr_, px(tip), px(top));
    cairo_line_to(cr_, px(inner), px(foot - 1));
    cairo_close_path(cr_);
    set_rgb(cr_, colour);
    cairo_fill(cr_);
  }

  cairo_t* cr_;
  double unit_;
};

}  // namespace

Surface render_icon(int size, bool rounded) {
  Surface tile = make_surface(CAIRO_FORMAT_ARGB32, size, size);
  {
    Context cr = make_context(tile.get());
    paint_warm_tile(cr.get(), size);
    if (size < kDetailedIconSide) FlatFace(cr.get(), size).draw(size);
  }
  if (size >= kDetailedIconSide) draw_detailed(tile.get(), size);

  // Cut the tile out.
  Surface out = make_surface(CAIRO_FORMAT_ARGB32, size, size);
  Context cr = make_context(out.get());
  tile_path(cr.get(), size, rounded);
  cairo_clip(cr.get());
  cairo_set_source_surface(cr.get(), tile.get(), 0, 0);
  cairo_paint(cr.get());
  cr.reset();
  cairo_surface_flush(out.get());
  return out;
}

std::vector<std::uint8_t> rgb_bytes(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixel_row(surface, y);
    for (int x = 0; x < width; ++x) {
      out.push_back(static_cast<std::uint8_t>(row[x] >> 16));
      out.push_back(static_cast<std::uint8_t>(row[x] >> 8));
      out.push_back(static_cast<std::uint8_t>(row[x]));
    }
  }
  return out;
}

}  // namespace tibbo::art
