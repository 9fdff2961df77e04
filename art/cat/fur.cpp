/*
 * Renders one furry part into a new ARGB32 surface the size of the canvas. The part's painters are
 * drawn into masks by paint_plane and then blurred, with radii given in picture units and
 * multiplied by canvas.scale. The pixel loop then visits only the box around the outline's
 * coverage. For each pixel it maps back to part-local coordinates, samples hair noise there, sets
 * a hairy edge alpha, and derives a surface normal from the slopes of three blurrings of the
 * silhouette. It then mixes coat colour, markings and the lights into the pixel, which is written
 * straight into the surface between a flush and mark_dirty.
 */
#include "art/cat/fur.h"

#include <cmath>

#include "art/paint/noise.h"

namespace tibbo::art {
namespace {

// An empty Painter gives a new canvas-sized Plane and draws nothing, so optional masks cost no
// drawing pass. fill_path is set only for the outline, because that painter adds a path, while the
// others paint for themselves.
Plane paint_plane(const Canvas& canvas, const cairo_matrix_t& m, const Painter& painter,
                  bool fill_path) {
  if (!painter) return Plane(canvas.width, canvas.height);
  return draw_mask(canvas, m, [&](cairo_t* cr) {
    painter(cr);
    if (fill_path) cairo_fill(cr);
  });
}

// Hair noise at a point given in (along the hair, across the hair) units.
float hair_noise(double along, double across, const FurPart& part) {
  // Along is divided by hair_length and across by hair_width, so noise cells are stretched along
  // the hair: with the defaults 3.6 and 0.75, each cell is about 4.8 times longer than it is wide.
  // The second octave is offset, scaled and reseeded so its cells do not line up with the first.
  const float u = static_cast<float>(along / part.hair_length);
  const float v = static_cast<float>(across / part.hair_width);
  const float fine = value_noise(u, v, part.seed);
  const float finer = value_noise(u * 1.7f + 31.7f, v * 1.3f - 11.1f, part.seed + 17u);
  return fine * 0.62f + finer * 0.38f;
}

}  // namespace

Surface render_fur(const Canvas& canvas, const FurPart& part, const Light& light) {
  const double s = canvas.scale;
  const Plane coverage = paint_plane(canvas, part.local_to_picture, part.outline, true);
  Surface layer = make_surface(CAIRO_FORMAT_ARGB32, canvas.width, canvas.height);
  const PixelBox tight = coverage.nonzero_box();
  // If the outline covers no pixels, the still-empty layer is returned before any blurring.
  if (tight.empty()) return layer;

  // Three blurs of the same coverage: soft (0.8) gives the antialiased edge, volume (roundness)
  // gives the rounding near the edge, and form (bulk) gives the shape of the whole part.
  Plane soft = coverage;
  blur(soft, 0.8 * s, tight);
  Plane volume = coverage;
  blur(volume, part.roundness * s, tight);
  Plane form = coverage;
  blur(form, part.bulk * s, tight);
  Plane white = paint_plane(canvas, part.local_to_picture, part.white, false);
  blur(white, 1.3 * s);
  Plane stripes = paint_plane(canvas, part.local_to_picture, part.stripes, false);
  blur(stripes, 1.1 * s);
  Plane shadow = paint_plane(canvas, part.local_to_picture, part.shadow, false);
  blur(shadow, 2.5 * s);
  Plane creases = paint_plane(canvas, part.local_to_picture, part.creases, false);
  blur(creases, 0.7 * s);
  Plane pale = paint_plane(canvas, part.local_to_picture, part.pale, false);
  blur(pale, 2.0 * s);
  Plane bumps = paint_plane(canvas, part.local_to_picture, part.bumps, false);
  blur(bumps, part.bump_radius * s);
  // The slope of a blurred step falls as the blur radius grows. Multiplying by the radius and the
  // scale keeps the bump shading about the same at any radius or canvas size. relief and
  // bulk_relief below are scaled the same way.
  const double bump_relief = part.bump_relief * part.bump_radius * s * 4.0;

  cairo_matrix_t to_local;
  {
    const cairo_matrix_t to_pixels = canvas.picture_to_pixels();
    // The product applies local_to_picture first and picture_to_pixels second. Inverted, it maps a
    // pixel centre back to local units, so the texture stays fixed to the part.
    cairo_matrix_multiply(&to_local, &part.local_to_picture, &to_pixels);
    cairo_matrix_invert(&to_local);
  }

  // The light and fill directions need not be unit length; both are normalised here before the dot
  // products.
  double lx = light.x, ly = light.y, lz = light.z;
  const double ln = std::sqrt(lx * lx + ly * ly + lz * lz);
  lx /= ln;
  ly /= ln;
  lz /= ln;
  double fx_dir = light.fill_x, fy_dir = light.fill_y, fz_dir = light.fill_z;
  {
    const double fn = std::sqrt(fx_dir * fx_dir + fy_dir * fy_dir + fz_dir * fz_dir);
    fx_dir /= fn;
    fy_dir /= fn;
    fz_dir /= fn;
  }
  const double relief = part.relief * part.roundness * s * 4.0;
  const double bulk_relief = part.bulk_relief * part.bulk * s * 2.0;

  // The soft blur spreads alpha past the tight box, so the box grows by ceil(2s)+2 pixels, clipped
  // to the canvas. For s = 2 that is 6 pixels.
  const PixelBox box =
      tight.grown(static_cast<int>(std::ceil(2 * s)) + 2, canvas.width, canvas.height);
  // Cairo needs a flush before pixels are written directly and mark_dirty afterwards.
  cairo_surface_flush(layer.get());
  for (int y = box.y0; y < box.y1; ++y) {
    std::uint32_t* row = pixel_row(layer.get(), y);
    for (int x = box.x0; x < box.x1; ++x) {
      const float m = soft.at(x, y);
      if (m < 0.004f) continue;
      double lxp = x + 0.5, lyp = y + 0.5;
      cairo_matrix_transform_point(&to_local, &lxp, &lyp);

      // Hair coordinates: distance from the flow centre and angle around it.
      double along = 0.0, across = 0.0;
      float hair = 0.0f;
      if (part.hair_coords) {
        const Point h = part.hair_coords({lxp, lyp});
        along = h.x;
        across = h.y;
        hair = hair_noise(along, across, part);
      } else {
        const double dx = lxp - part.flow_centre.x;
        const double dy = lyp - part.flow_centre.y;
        along = std::hypot(dx, dy);
        // Subtracting seam_angle + pi puts the seam at ±pi after the remainder. Example: with
        // seam_angle -pi/2, a point straight above the centre has atan2 = -pi/2 and lands at -pi,
        // on the seam.
        double angle = std::atan2(dy, dx) - part.seam_angle - M_PI;
        angle = std::remainder(angle, 2 * M_PI);  // (-pi, pi], the seam at +-pi
        across = angle * part.flow_radius;
        hair = hair_noise(along, across, part);
        const double wrap = std::abs(angle);
        // Within the last fifth of the half-turn, the noise is blended with a sample taken from
        // the far side of the wrap. The blend reaches half at the seam, so both sides meet at the
        // same even mix and no hard line shows.
        if (wrap > 0.8 * M_PI) {
          const double other = (angle - std::copysign(2 * M_PI, angle)) * part.flow_radius;
          const float t = smoothstep(0.8f * static_cast<float>(M_PI), static_cast<float>(M_PI),
                                     static_cast<float>(wrap));
          hair = lerp(hair, hair_noise(along, other, part), 0.5f * t);
        }
      }
      // Coarse clumping noise, in cells 9 units along the hair and 4.5 across, varies the
      // brightness in tufts.
      const float clump = value_noise(static_cast<float>(along / 9.0),
                                      static_cast<float>(across / 4.5), part.seed + 5u);

      // Hairy outline: near the edge the hairs decide what is in and out.
      const float edge = 4.0f * m * (1.0f - m);
      const float alpha =
          smoothstep(0.12f, 0.88f, m + static_cast<float>(part.fuzz) * 1.5f * (hair - 0.5f) * edge);
      if (alpha <= 0.0f) continue;

      // Rounding from the slope of the blurred silhouette.
      const double gx = (volume.sample(x + 1, y) - volume.sample(x - 1, y)) * 0.5;
      const double gy = (volume.sample(x, y + 1) - volume.sample(x, y - 1)) * 0.5;
      const double fx = (form.sample(x + 1, y) - form.sample(x - 1, y)) * 0.5;
      const double fy = (form.sample(x, y + 1) - form.sample(x, y - 1)) * 0.5;
      const double bx = (bumps.sample(x + 1, y) - bumps.sample(x - 1, y)) * 0.5;
      const double by = (bumps.sample(x, y + 1) - bumps.sample(x, y - 1)) * 0.5;
      double nx = -gx * relief - fx * bulk_relief - bx * bump_relief;
      double ny = -gy * relief - fy * bulk_relief - by * bump_relief;
      double nz = 1.0;
      const double nn = std::sqrt(nx * nx + ny * ny + nz * nz);
      nx /= nn;
      ny /= nn;
      nz /= nn;
      // Wrapped diffuse: fur scatters light a little way round into the shade.
      const float facing = static_cast<float>(nx * lx + ny * ly + nz * lz);
      // With wrap 0.4, a normal at facing -0.4 still gets 0 and facing 1 gets 1, so light reaches
      // a little way past the terminator.
      const float diffuse = clamp01((facing + light.wrap) / (1.0f + light.wrap));
      // Where volume is below 0.75, near the outline, occlusion darkens the fur down to 0.78 at
      // the very edge.
      const float inside = smoothstep(0.0f, 0.75f, volume.at(x, y));
      const float occlusion = lerp(0.78f, 1.0f, inside) * (1.0f - 0.55f * shadow.at(x, y)) *
                              (1.0f - 0.6f * creases.at(x, y));

      // Hair noise jitters the white and stripe thresholds so the edges of markings look hairy.
      // Stripes are removed wherever fur is white.
      const float w = smoothstep(0.28f, 0.72f, white.at(x, y) + 0.7f * (hair - 0.5f));
      const float st =
          smoothstep(0.22f, 0.78f, stripes.at(x, y) + 0.8f * (hair - 0.5f)) * (1.0f - w);
      // Pale areas move the base 60% of the way to white and also weaken the stripes over them.
      Rgb c = mix(part.coat.base, mix(part.coat.base, part.coat.white, 0.6f), pale.at(x, y));
      c = mix(c, part.coat.stripe, st * (1.0f - 0.6f * pale.at(x, y)));
      // Agouti ticking: light and dark bands along the grey hairs.
      const float grain = lerp(0.8f + 0.4f * hair, 0.88f + 0.22f * hair, w);
      c = mix(c, part.coat.white, w) * (grain * (0.88f + 0.24f * clump));

      const float bounce = clamp01(static_cast<float>(nx * fx_dir + ny * fy_dir + nz * fz_dir));
      const float light_amount = light.ambient + light.diffuse * diffuse + light.fill * bounce;
      const Rgb tint = mix(light.shade_tint, light.lit_tint, clamp01(diffuse * 1.3f));
      Rgb lit = c * tint * (light_amount * occlusion);
      // Rim light: the window behind on the left lights the fringe of the fur.
      const double gl = std::hypot(gx, gy);
      if (gl > 1e-6) {
        // This is the cosine between the slope and the direction (0.8, -0.45), clamped at zero.
        // fringe squares (1 - inside), so the rim light stays in the thin outer band.
        const float facing_window = static_cast<float>(std::max(0.0, (gx * 0.8 - gy * 0.45) / gl));
        const float fringe = (1.0f - inside) * (1.0f - inside);
        lit = lit + light.rim_tint * (light.rim * facing_window * fringe * (0.6f + 0.8f * hair));
      }
      // Raising diffuse to the sixth power keeps the sheen to the most directly lit fur.
      const float sheen = part.sheen * std::pow(diffuse, 6.0f) * (0.5f + hair);
      lit = lit + Rgb{sheen, sheen, sheen};
      row[x] = pack_argb(lit, alpha);
    }
  }
  cairo_surface_mark_dirty(layer.get());
  return layer;
}

}  // namespace tibbo::art
