// What every pointer picture is drawn with. A picture is drawn in the pixels of the 128 by
// 128 cursor image on a canvas four times finer, then reduced: a pixel shows where the
// shapes cover at least half of it, and a dark one-pixel outline is laid around everything
// that shows, as small pointers need to read on any background.
#pragma once

#include <cairo.h>

#include <initializer_list>

#include "art/paint/brush.h"
#include "art/paint/raster.h"

namespace tibbo::art::pointers {

class Sprite {
 public:
  // Both layers are set up with their origin on the top left corner of the hotspot pixel
  // (hot is that pixel's centre), so whole numbers fall on pixel edges.
  explicit Sprite(Point hot);

  // Shapes: whatever is painted here shows and gets the outline. Dark details inside
  // (creases, eyes) are painted here too.
  cairo_t* shapes() const { return shapes_cr_.get(); }
  // Lines laid over the finished picture without an outline of their own, for thin things
  // that stick out (antennae, stink, sparks); a pixel shows where they cover half of it.
  cairo_t* ink() const { return ink_cr_.get(); }

  // The picture as a 128 by 128 ARGB32 surface, every pixel either opaque or transparent.
  // The outline takes every pixel next to the shapes, corners included.
  Surface finish();

 private:
  Surface shapes_;
  Surface ink_;
  Context shapes_cr_;
  Context ink_cr_;
};

// Strokes the current path in the outline colour, width in cursor pixels.
void stroke_dark(cairo_t* cr, double width = 1.0);
// Fills the current path with a gradient between two points through the colours, evenly spaced.
void fill_gradient(cairo_t* cr, Point from, Point to, std::initializer_list<unsigned> colours);
// Fills the current path with a radial gradient from a highlight point out to radius r.
void fill_ball(cairo_t* cr, Point light, Point centre, double r,
               std::initializer_list<unsigned> colours);
// A rectangle on whole cursor pixels: columns x .. x+w-1, rows y .. y+h-1.
void pixels(cairo_t* cr, int x, int y, int w, int h);

}  // namespace tibbo::art::pointers
