#pragma once
// The stage's own one-pixel sunken edge: grey above and left, white below and right. The
// stage paints it under its picture, and the skin preview paints a stage the same way.
#include <cairo.h>

namespace tibbo::platform {

inline void paintSunkenEdge(cairo_t* cr, int width, int height) {
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgb(cr, 0.50, 0.50, 0.50);  // shadow on the top and left
  cairo_move_to(cr, 0.5, height);
  cairo_line_to(cr, 0.5, 0.5);
  cairo_line_to(cr, width, 0.5);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);  // light on the bottom and right
  cairo_move_to(cr, 1.0, height - 0.5);
  cairo_line_to(cr, width - 0.5, height - 0.5);
  cairo_line_to(cr, width - 0.5, 1.0);
  cairo_stroke(cr);
}

}  // namespace tibbo::platform
