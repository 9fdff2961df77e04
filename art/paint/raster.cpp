/*
 * Provides cairo surface and context helpers that throw on failure, and colour and gradient
 * setters that take 0xRRGGBB values. Masks are drawn with cairo into an A8 surface through a
 * local-to-picture-to-pixel transform and copied into a float Plane. blur runs three separable box
 * passes over a box grown around the nonzero pixels. blur_surface applies the same blur to every
 * byte of a 32-bit surface and corrects the edges. pack_argb and unpack_argb convert between
 * straight colour and cairo's premultiplied words.
 */
#include "art/paint/raster.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace tibbo::art {

Surface make_surface(cairo_format_t format, int width, int height) {
  // cairo reports failure through the returned surface's status rather than a null pointer, so the
  // status is checked.
  Surface surface(cairo_image_surface_create(format, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("cairo surface: ") +
                             cairo_status_to_string(cairo_surface_status(surface.get())));
  return surface;
}

Context make_context(cairo_surface_t* surface) {
  Context cr(cairo_create(surface));
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("cairo context: ") +
                             cairo_status_to_string(cairo_status(cr.get())));
  return cr;
}

Surface copy_surface(cairo_surface_t* surface) {
  Surface copy =
      make_surface(cairo_image_surface_get_format(surface), cairo_image_surface_get_width(surface),
                   cairo_image_surface_get_height(surface));
  Context cr = make_context(copy.get());
  // SOURCE replaces the destination with the picture, alpha included, instead of compositing over
  // it.
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr.get(), surface, 0, 0);
  cairo_paint(cr.get());
  cairo_surface_flush(copy.get());
  return copy;
}

Pattern linear_gradient(double x0, double y0, double x1, double y1) {
  return Pattern(cairo_pattern_create_linear(x0, y0, x1, y1));
}

Pattern radial_gradient(double cx0, double cy0, double r0, double cx1, double cy1, double r1) {
  return Pattern(cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1));
}

void add_stop(const Pattern& pattern, double offset, unsigned hex, double alpha) {
  // Splits the hex value into channels: 0xff8000 gives red 1, green 128/255 and blue 0.
  cairo_pattern_add_color_stop_rgba(pattern.get(), offset, ((hex >> 16) & 0xff) / 255.0,
                                    ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha);
}

void set_rgb(cairo_t* cr, unsigned hex, double alpha) {
  cairo_set_source_rgba(cr, ((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0,
                        (hex & 0xff) / 255.0, alpha);
}

cairo_matrix_t Canvas::picture_to_pixels() const {
  cairo_matrix_t m;
  // The shift applies first, then the scale: pixel = scale * (picture - origin). Scale 2 with
  // origin (10, 5) takes (12, 5) to (4, 0).
  cairo_matrix_init_scale(&m, scale, scale);
  cairo_matrix_translate(&m, -origin_x, -origin_y);
  return m;
}

PixelBox PixelBox::grown(int by, int width, int height) const {
  return {std::max(0, x0 - by), std::max(0, y0 - by), std::min(width, x1 + by),
          std::min(height, y1 + by)};
}

PixelBox Plane::nonzero_box() const {
  // The box starts inverted so the first positive value sets all four edges. x1 and y1 are
  // exclusive. When no value is positive, a default box is returned.
  PixelBox box{width, height, 0, 0};
  for (int y = 0; y < height; ++y) {
    const float* row = &values[static_cast<std::size_t>(y) * width];
    for (int x = 0; x < width; ++x) {
      if (row[x] > 0.0f) {
        box.x0 = std::min(box.x0, x);
        box.x1 = std::max(box.x1, x + 1);
        box.y0 = std::min(box.y0, y);
        box.y1 = std::max(box.y1, y + 1);
      }
    }
  }
  if (box.empty()) return {};
  return box;
}

Plane draw_mask(const Canvas& canvas, const cairo_matrix_t& local_to_picture,
                const std::function<void(cairo_t*)>& paint) {
  Surface surface = make_surface(CAIRO_FORMAT_A8, canvas.width, canvas.height);
  {
    Context cr = make_context(surface.get());
    cairo_matrix_t m;
    const cairo_matrix_t to_pixels = canvas.picture_to_pixels();
    // Points go from local to picture coordinates first, then to pixels.
    cairo_matrix_multiply(&m, &local_to_picture, &to_pixels);
    cairo_set_matrix(cr.get(), &m);
    paint(cr.get());
  }
  cairo_surface_flush(surface.get());
  Plane plane(canvas.width, canvas.height);
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x)
      plane.at(x, y) = data[static_cast<std::size_t>(y) * stride + x] * (1.0f / 255.0f);
  return plane;
}

namespace {

// One box pass along a line of n samples spaced by step, zero beyond both ends.
void box_line(float* line, int n, std::ptrdiff_t step, double radius, std::vector<double>& prefix,
              std::vector<float>& copy) {
  // A fractional radius gives the two samples just beyond the whole radius weight part: radius 1.5
  // uses weights 0.5, 1, 1, 1, 0.5 over 4. Sums come from prefix sums over a copy, because line is
  // overwritten in place.
  const int whole = static_cast<int>(std::floor(radius));
  const double part = radius - whole;
  const double norm = 1.0 / (2 * whole + 1 + 2 * part);
  copy.resize(static_cast<std::size_t>(n));
  prefix.assign(static_cast<std::size_t>(n) + 1, 0.0);
  for (int i = 0; i < n; ++i) {
    copy[static_cast<std::size_t>(i)] = line[i * step];
    prefix[static_cast<std::size_t>(i) + 1] =
        prefix[static_cast<std::size_t>(i)] + copy[static_cast<std::size_t>(i)];
  }
  auto value = [&](int i) {
    return (i < 0 || i >= n) ? 0.0 : static_cast<double>(copy[static_cast<std::size_t>(i)]);
  };
  for (int i = 0; i < n; ++i) {
    // Clamping lo and hi, and value returning 0 outside the line, make samples past both ends
    // count as zero while norm stays fixed.
    const int lo = std::max(0, i - whole);
    const int hi = std::min(n, i + whole + 1);
    double sum = prefix[static_cast<std::size_t>(hi)] - prefix[static_cast<std::size_t>(lo)];
    sum += part * (value(i - whole - 1) + value(i + whole + 1));
    line[i * step] = static_cast<float>(sum * norm);
  }
}

}  // namespace

void blur(Plane& plane, double radius, PixelBox box) {
  if (radius <= 0.0 || box.empty()) return;
  // Three box passes approximate a Gaussian, each with radius / sqrt(3).
  const double pass_radius = radius / std::sqrt(3.0);
  // The box grows so blurred values can spread past the nonzero area. Radius 10 gives a pass
  // radius of 5.77, so each pass reaches 6 samples and three reach 18, within the margin of 19.
  // The grown box is clamped to the plane.
  box = box.grown(static_cast<int>(std::ceil(radius * 1.8)) + 1, plane.width, plane.height);
  std::vector<double> prefix;
  std::vector<float> copy;
  const int w = box.x1 - box.x0;
  const int h = box.y1 - box.y0;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = box.y0; y < box.y1; ++y)
      box_line(&plane.at(box.x0, y), w, 1, pass_radius, prefix, copy);
    for (int x = box.x0; x < box.x1; ++x)
      box_line(&plane.at(x, box.y0), h, plane.width, pass_radius, prefix, copy);
  }
}

void blur(Plane& plane, double radius) { blur(plane, radius, plane.nonzero_box()); }

std::uint32_t pack_argb(Rgb c, float alpha) {
  const float a = clamp01(alpha);
  // Colour is premultiplied by the clamped alpha before rounding: alpha 0.5 with red 1 gives alpha
  // byte 128 and red byte 128.
  auto channel = [a](float v) {
    return static_cast<std::uint32_t>(std::lround(clamp01(v) * a * 255.0f));
  };
  return (static_cast<std::uint32_t>(std::lround(a * 255.0f)) << 24) | (channel(c.r) << 16) |
         (channel(c.g) << 8) | channel(c.b);
}

float unpack_argb(std::uint32_t p, Rgb& c) {
  const float a = ((p >> 24) & 0xff) / 255.0f;
  // Zero alpha has no recoverable colour, so it yields black; otherwise each channel is divided by
  // alpha.
  if (a <= 0.0f) {
    c = {};
    return 0.0f;
  }
  c = {((p >> 16) & 0xff) / 255.0f / a, ((p >> 8) & 0xff) / 255.0f / a, (p & 0xff) / 255.0f / a};
  return a;
}

void blur_surface(cairo_surface_t* surface, double radius) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const bool has_alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
  Plane channels[4] = {Plane(w, h), Plane(w, h), Plane(w, h), Plane(w, h)};
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = pixel_row(surface, y);
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c)
        channels[c].at(x, y) = static_cast<float>((row[x] >> (8 * c)) & 0xff);
  }
  // Blurring with zero padding would darken the borders: divide by a blurred "ones" plane.
  Plane ones(w, h);
  // Each pixel is divided by the blurred ones plane, which scales it by how much of its kernel lay
  // inside the picture and undoes the darkening at the borders.
  std::fill(ones.values.begin(), ones.values.end(), 1.0f);
  const PixelBox all{0, 0, w, h};
  blur(ones, radius, all);
  for (auto& channel : channels) blur(channel, radius, all);
  for (int y = 0; y < h; ++y) {
    std::uint32_t* row = pixel_row(surface, y);
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = 0;
      for (int c = 0; c < 4; ++c) {
        const float v = channels[c].at(x, y) / ones.at(x, y);
        p |= static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 255.0f))) << (8 * c);
      }
      // RGB24 leaves the top byte unused, so it is set opaque.
      if (!has_alpha) p |= 0xff000000u;
      row[x] = p;
    }
  }
  // Tells cairo that the pixels changed under it.
  cairo_surface_mark_dirty(surface);
}

}  // namespace tibbo::art
