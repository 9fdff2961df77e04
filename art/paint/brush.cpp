/*
 * Builds cairo paths from point lists: uniform Catmull-Rom curves that are either sampled into
 * polylines or turned into cubic Bezier segments, and filled brush strokes whose width varies
 * along the curve. brush_path samples the curve and moves each sample sideways by half the width
 * at its fraction of arc length. It then joins the two sides with round caps. taper and spindle
 * supply the width function and fill the result. The helper at lets every segment read four
 * neighbours, wrapping on closed curves and mirroring the end points on open ones.
 */
#include "art/paint/brush.h"

#include <cmath>

namespace tibbo::art {
namespace {

// Gives the uniform Catmull-Rom point between p1 (t = 0) and p2 (t = 1). At t = 0 the expression
// reduces to p1 * 2 * 0.5 = p1, so consecutive segments meet.
Point catmull(Point p0, Point p1, Point p2, Point p3, double t) {
  const double t2 = t * t;
  const double t3 = t2 * t;
  return (p1 * 2.0 + (p2 - p0) * t + (p0 * 2.0 - p1 * 5.0 + p2 * 4.0 - p3) * t2 +
          (p1 * 3.0 - p0 - p2 * 3.0 + p3) * t3) *
         0.5;
}

// Closed curves wrap, so with n = 5, i = -1 gives index 4. Open curves reflect the end point
// across its neighbour, so i = -1 gives 2 * p[0] - p[1]. The open case needs at least two points.
Point at(const std::vector<Point>& p, int i, bool closed) {
  const int n = static_cast<int>(p.size());
  if (closed) return p[static_cast<std::size_t>(((i % n) + n) % n)];
  if (i < 0) return p[0] * 2.0 - p[1];
  if (i >= n) return p[static_cast<std::size_t>(n - 1)] * 2.0 - p[static_cast<std::size_t>(n - 2)];
  return p[static_cast<std::size_t>(i)];
}

// Bezier controls equivalent to the Catmull-Rom segment p1..p2.
void catmull_bezier(cairo_t* cr, Point p0, Point p1, Point p2, Point p3) {
  // The segment's end tangents are (p2 - p0) / 2 and (p3 - p1) / 2. A cubic Bezier puts its
  // controls a third of the tangent from its ends, hence 1/6.
  const Point c1 = p1 + (p2 - p0) * (1.0 / 6.0);
  const Point c2 = p2 - (p3 - p1) * (1.0 / 6.0);
  cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
}

}  // namespace

std::vector<Point> sample_curve(const std::vector<Point>& p, bool closed, int per_segment) {
  std::vector<Point> out;
  const int n = static_cast<int>(p.size());
  // With fewer than two points the input comes back unchanged, so one point yields one sample.
  if (n < 2) return p;
  // Each segment adds per_segment samples from its first point on, with t = s / per_segment never
  // reaching 1. An open curve therefore appends its last point below. Four open points with
  // per_segment 10 give 30 samples plus one.
  const int segments = closed ? n : n - 1;
  for (int i = 0; i < segments; ++i)
    for (int s = 0; s < per_segment; ++s)
      out.push_back(catmull(at(p, i - 1, closed), at(p, i, closed), at(p, i + 1, closed),
                            at(p, i + 2, closed), static_cast<double>(s) / per_segment));
  if (!closed) out.push_back(p.back());
  return out;
}

// Needs three points. The move_to is required because each catmull_bezier call only appends a
// curve_to from the current point.
void smooth_closed(cairo_t* cr, const std::vector<Point>& p) {
  const int n = static_cast<int>(p.size());
  if (n < 3) return;
  cairo_move_to(cr, p[0].x, p[0].y);
  for (int i = 0; i < n; ++i)
    catmull_bezier(cr, at(p, i - 1, true), at(p, i, true), at(p, i + 1, true), at(p, i + 2, true));
  cairo_close_path(cr);
}

void smooth_open(cairo_t* cr, const std::vector<Point>& p) {
  const int n = static_cast<int>(p.size());
  if (n < 2) return;
  cairo_move_to(cr, p[0].x, p[0].y);
  // Adds one Bezier per pair of neighbours, n - 1 in all.
  for (int i = 0; i + 1 < n; ++i)
    catmull_bezier(cr, at(p, i - 1, false), at(p, i, false), at(p, i + 1, false),
                   at(p, i + 2, false));
}

void brush_path(cairo_t* cr, const std::vector<Point>& points,
                const std::function<double(double)>& width) {
  // Brush outlines always use 10 samples per segment.
  const std::vector<Point> line = sample_curve(points, false, 10);
  const std::size_t n = line.size();
  if (n < 2) return;
  std::vector<double> length(n, 0.0);
  for (std::size_t i = 1; i < n; ++i)
    length[i] = length[i - 1] + std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
  // The floor on total keeps the division below finite when all samples coincide.
  const double total = std::max(length.back(), 1e-9);
  std::vector<Point> left(n), right(n);
  for (std::size_t i = 0; i < n; ++i) {
    // The direction runs from the previous to the next sample, one-sided at the ends, and is
    // normalised with a floor against coincident samples. Left is that direction turned +90
    // degrees times half the width: direction (1, 0) and width 4 put left at (x, y + 2) and right
    // at (x, y - 2).
    const Point a = line[i == 0 ? 0 : i - 1];
    const Point b = line[i + 1 < n ? i + 1 : n - 1];
    double dx = b.x - a.x, dy = b.y - a.y;
    const double d = std::max(std::hypot(dx, dy), 1e-9);
    dx /= d;
    dy /= d;
    const double half = 0.5 * width(length[i] / total);
    left[i] = {line[i].x - dy * half, line[i].y + dx * half};
    right[i] = {line[i].x + dy * half, line[i].y - dx * half};
  }
  // The outline runs forward along the left side, round the end cap, back along the right side,
  // and round the start cap.
  cairo_move_to(cr, left[0].x, left[0].y);
  for (std::size_t i = 1; i < n; ++i) cairo_line_to(cr, left[i].x, left[i].y);
  // Round end cap.
  const Point end = line[n - 1];
  const double end_r = 0.5 * width(1.0);
  // The cap arc starts at the last left offset and sweeps half a turn negatively to the right
  // side. Caps of radius 0.05 or less are left out, and the line_to then joins straight across.
  const double end_angle = std::atan2(left[n - 1].y - end.y, left[n - 1].x - end.x);
  if (end_r > 0.05) cairo_arc_negative(cr, end.x, end.y, end_r, end_angle, end_angle - M_PI);
  for (std::size_t i = n; i-- > 0;) cairo_line_to(cr, right[i].x, right[i].y);
  const Point start = line[0];
  const double start_r = 0.5 * width(0.0);
  const double start_angle = std::atan2(right[0].y - start.y, right[0].x - start.x);
  if (start_r > 0.05)
    cairo_arc_negative(cr, start.x, start.y, start_r, start_angle, start_angle - M_PI);
  cairo_close_path(cr);
}

void taper(cairo_t* cr, const std::vector<Point>& points, double w0, double w1) {
  brush_path(cr, points, [=](double t) { return w0 + (w1 - w0) * t; });
  cairo_fill(cr);
}

void spindle(cairo_t* cr, const std::vector<Point>& points, double w_end, double w_mid) {
  // sin(pi * t) is 0 at both ends and 1 at t = 0.5, so t = 0.25 gives w_end + 0.707 * (w_mid -
  // w_end).
  brush_path(cr, points, [=](double t) { return w_end + (w_mid - w_end) * std::sin(M_PI * t); });
  cairo_fill(cr);
}

// Draws a unit circle in a translated, rotated and scaled space, so the ellipse turns by angle
// around its centre. restore puts the matrix back while the path keeps its shape. new_sub_path
// stops the arc from joining any current point.
void ellipse_path(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

}  // namespace tibbo::art
