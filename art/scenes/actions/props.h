// Paint helpers that more than one action's props are made with; a prop that one action
// alone shows lives in that action's file. Everything is painted in picture units with the
// room's light: the window on the viewer's left, a warm bounce from below. No outlines;
// form comes from shading.
#pragma once

#include <cairo.h>

#include <cmath>
#include <initializer_list>

#include "art/cat/cat.h"
#include "art/paint/brush.h"
#include "art/paint/raster.h"

namespace tibbo::art::props {

inline constexpr double kDegrees = M_PI / 180.0;

// Where the pose puts the head's drawing (base pose units) in the picture, a point of it,
// and the centre of a front paw.
cairo_matrix_t head_to_picture(const CatPose& pose);
Point head_point(const CatPose& pose, Point local);
Point paw_point(const CatPose& pose, bool left);

// A horizontal gradient across [x0, x1] through the given colours, evenly spaced.
Pattern across(double x0, double x1, std::initializer_list<unsigned> colours, double alpha);
// Fills the current path (built in any user space) with a gradient across its own width in
// picture space, so the light stays on the left whatever the prop's tilt.
void fill_lit(cairo_t* cr, std::initializer_list<unsigned> colours, double alpha);
// The front half of an ellipse, right to left, continuing the current path.
void front_arc(cairo_t* cr, double cx, double cy, double rx, double ry);

// A round glow of `colour`, strongest in the middle and gone at radius `r`.
void soft_ball(cairo_t* cr, Point centre, double r, unsigned colour, double alpha);
// A soft shadow: a blurred dark ellipse, whether on the rug under a prop or cast by a
// prop onto the cat.
void soft_shadow(cairo_t* cr, Point centre, double rx, double ry, double alpha);

// Stars circling over the head: an ellipse round the crown at `phase` (radians). Only the
// stars on the far side (behind the head) or the near side are painted, so the painter
// behind the cat and the one in front together give the ring its depth.
void paint_star_ring(cairo_t* cr, const CatPose& pose, double phase, double alpha, bool far_side);

}  // namespace tibbo::art::props
