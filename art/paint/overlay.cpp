/*
 * Renders the stage picture at twice its size and outlines each body region from the data table.
 * Each outline is labelled with the region's number and part name in bold. The result is written
 * as a PNG.
 */
#include "art/paint/overlay.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "art/paint/raster.h"
#include "data/body_regions.h"

namespace tibbo::art {

void write_region_overlay(cairo_surface_t* stage, const std::filesystem::path& png) {
  const int w = cairo_image_surface_get_width(stage), h = cairo_image_surface_get_height(stage);
  Surface out = make_surface(CAIRO_FORMAT_RGB24, w * 2, h * 2);
  Context cr = make_context(out.get());
  // Everything after the scale is drawn in stage coordinates, and GOOD filtering smooths the
  // enlarged picture.
  cairo_scale(cr.get(), 2, 2);
  cairo_set_source_surface(cr.get(), stage, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
  cairo_paint(cr.get());
  cairo_set_line_width(cr.get(), 0.6);
  cairo_select_font_face(cr.get(), "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr.get(), 6.5);
  int i = 0;
  for (const tibbo::data::BodyRegion& r : tibbo::data::bodyRegions) {
    // Cycles through six colours built from cosines offset by thirds of a turn; hue 0 gives red 1
    // with green and blue at 0.25.
    const double hue = (i++ % 6) / 6.0;
    const double red = 0.5 + 0.5 * std::cos(2 * M_PI * hue),
                 green = 0.5 + 0.5 * std::cos(2 * M_PI * (hue - 1.0 / 3)),
                 blue = 0.5 + 0.5 * std::cos(2 * M_PI * (hue - 2.0 / 3));
    cairo_set_source_rgb(cr.get(), red, green, blue);
    // The bounds themselves lie outside a region; the outline runs along them.
    cairo_rectangle(cr.get(), r.left + 0.5, r.top + 0.5, r.right - r.left, r.bottom - r.top);
    cairo_stroke(cr.get());
    // Puts the baseline 7 units below the top so the 6.5-unit text sits inside the rectangle.
    cairo_move_to(cr.get(), r.left + 1.5, r.top + 7);
    const std::string label = std::to_string(r.number) + " " + std::string(r.part);
    cairo_show_text(cr.get(), label.c_str());
  }
  // Ends the drawing context before the surface is saved.
  cr.reset();
  if (cairo_surface_write_to_png(out.get(), png.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + png.string());
}

}  // namespace tibbo::art
