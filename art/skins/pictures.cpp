#include "art/skins/pictures.h"

#include <cairo.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <tuple>

#include "art/paint/noise.h"
#include "art/paint/raster.h"

namespace tibbo::art::skins {
namespace {

constexpr double pi = std::numbers::pi;

// Where the button, its seat and the label's plate lie on the panel: the controls' places
// less the stage's height.
constexpr double buttonX = data::closeButtonPlace.left;
constexpr double buttonY = data::closeButtonPlace.top - data::stagePictureHeight;
constexpr double seatX = buttonX - 2, seatY = buttonY - 1;
constexpr double seatWidth = buttonWidth + 4, seatHeight = buttonHeight + 3;
// The plate stands as high as the button, a little inside the label's left edge, and ends
// where the label's clipping box does, so the text goes under its rim.
constexpr double plateX = data::identificationLabelPlace.left + 4, plateY = buttonY;
constexpr double plateWidth =
    data::identificationLabelPlace.left + data::identificationLabelPlace.width - plateX;
constexpr double plateHeight = 54;
// The window shows only this much of the panel's width: the pet's window is narrower than
// its stage.
constexpr double shownWidth = data::petWindowWidth;
// The trim's band under the stage's edge.
constexpr double trimTop = 1.5, trimBottom = 6.5;

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

unsigned shade(unsigned hex, double factor) {
  auto channel = [&](int shift) {
    const double v = ((hex >> shift) & 0xff) * factor;
    return static_cast<unsigned>(std::clamp(std::lround(v), 0l, 255l)) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

unsigned toward_white(unsigned hex, double t) {
  auto channel = [&](int shift) {
    const double v = ((hex >> shift) & 0xff) * (1 - t) + 255 * t;
    return static_cast<unsigned>(std::lround(v)) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

// The texture's relief at a point, about -1..1.
float relief(Texture texture, float x, float y, std::uint32_t seed) {
  switch (texture) {
    case Texture::smooth:
      return 0;
    case Texture::wood: {
      const float warp = 2.6f * fractal_noise(x / 110.0f, y / 16.0f, seed);
      const float rings = std::sin(2 * static_cast<float>(pi) * (y / 6.5f + warp));
      const float fibre = value_noise(x / 30.0f, y * 1.7f, seed + 1) - 0.5f;
      const float knot = std::exp(-(std::pow((x - 210) / 14.0f, 2) + std::pow((y - 40) / 5.0f, 2)));
      return 0.55f * rings + 0.6f * fibre - 0.7f * knot;
    }
    case Texture::linen: {
      const float warp = (hash2(static_cast<int>(x), 0, seed) & 0xff) / 255.0f - 0.5f;
      const float weft = (hash2(0, static_cast<int>(y), seed + 2) & 0xff) / 255.0f - 0.5f;
      const float cross = ((static_cast<int>(x) + static_cast<int>(y)) % 2 == 0) ? 0.25f : -0.25f;
      return 0.7f * warp + 0.7f * weft + cross;
    }
    case Texture::brushed: {
      const float streak = value_noise(x / 70.0f, y * 0.9f, seed) - 0.5f;
      const float fine = value_noise(x / 8.0f, y * 2.1f, seed + 3) - 0.5f;
      return 1.4f * streak + 0.6f * fine;
    }
    case Texture::stripes:
      return 0.8f * std::sin(2 * static_cast<float>(pi) * (x + y) / 26.0f);
    case Texture::dots: {
      const float row = std::floor(y / 11.0f);
      const float cx = std::fmod(x + (static_cast<int>(row) % 2) * 5.5f, 11.0f) - 5.5f;
      const float cy = std::fmod(y, 11.0f) - 5.5f;
      return smoothstep(2.6f, 1.6f, std::sqrt(cx * cx + cy * cy));
    }
    case Texture::marble: {
      const float turbulence = 6.0f * fractal_noise(x / 55.0f, y / 40.0f, seed);
      const float vein = std::abs(std::sin(x / 37.0f + y / 23.0f + turbulence));
      return -1.6f * std::pow(1.0f - vein, 9.0f) +
             0.3f * (fractal_noise(x / 20, y / 20, seed + 4) - 0.5f);
    }
    case Texture::paper: {
      const std::uint32_t h = hash2(static_cast<int>(x), static_cast<int>(y), seed);
      const float speck = (h % 97 == 0) ? -1.0f : 0.0f;
      return speck + 0.8f * (fractal_noise(x / 9.0f, y / 9.0f, seed + 5) - 0.5f);
    }
    case Texture::weave: {
      const int cell = 6;
      const int cx = static_cast<int>(x) / cell, cy = static_cast<int>(y) / cell;
      const float u = std::fmod(x, cell) / cell, v = std::fmod(y, cell) / cell;
      const bool across = (cx + cy) % 2 == 0;
      const float t = across ? v : u;
      return 0.9f * std::sin(static_cast<float>(pi) * t) - 0.45f;
    }
    case Texture::stars: {
      const std::uint32_t h = hash2(static_cast<int>(x), static_cast<int>(y), seed);
      return (h % 211 == 0) ? 2.5f * ((h >> 8) % 3 + 1) / 3.0f : 0.0f;
    }
  }
  return 0;
}

// Lightens or darkens what is drawn by the texture, inside the current clip's box.
void apply_texture(cairo_surface_t* surface, Texture texture, double strength, std::uint32_t seed,
                   int x0, int y0, int x1, int y1) {
  if (texture == Texture::smooth || strength <= 0) return;
  cairo_surface_flush(surface);
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* row = pixel_row(surface, y);
    for (int x = x0; x < x1; ++x) {
      Rgb colour;
      const float alpha = unpack_argb(row[x], colour);
      if (alpha <= 0) continue;
      const float k =
          1.0f + static_cast<float>(strength) * 0.16f *
                     relief(texture, static_cast<float>(x), static_cast<float>(y), seed);
      colour = {clamp01(colour.r * k), clamp01(colour.g * k), clamp01(colour.b * k)};
      row[x] = pack_argb(colour, alpha);
    }
  }
  cairo_surface_mark_dirty(surface);
}

std::vector<std::uint8_t> png_bytes(cairo_surface_t* surface) {
  std::vector<std::uint8_t> bytes;
  const cairo_status_t status = cairo_surface_write_to_png_stream(
      surface,
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot encode a skin picture");
  return bytes;
}

// The recessed plate behind the label, its light from above.
void draw_plate(cairo_t* cr, const Look& look, double alpha) {
  rounded_rect(cr, plateX, plateY, plateWidth, plateHeight, 6);
  Pattern fill = linear_gradient(0, plateY, 0, plateY + plateHeight);
  add_stop(fill, 0, shade(look.plate, 0.95), alpha);
  add_stop(fill, 0.25, look.plate, alpha);
  add_stop(fill, 1, toward_white(look.plate, 0.4), alpha);
  cairo_set_source(cr, fill.get());
  cairo_fill_preserve(cr);
  // Shadow inside the top edge, light along the bottom: the plate sits below the panel.
  cairo_save(cr);
  cairo_clip(cr);
  cairo_set_line_width(cr, 3);
  rounded_rect(cr, plateX - 1, plateY - 0.5, plateWidth + 2, plateHeight + 3, 7);
  set_rgb(cr, 0x000000, 0.18 * alpha);
  cairo_stroke(cr);
  cairo_restore(cr);
  rounded_rect(cr, plateX - 0.5, plateY - 0.5, plateWidth + 1, plateHeight + 1, 6.5);
  Pattern rim = linear_gradient(0, plateY, 0, plateY + plateHeight);
  add_stop(rim, 0, 0x000000, 0.45 * alpha);
  add_stop(rim, 0.5, 0x000000, 0.12 * alpha);
  add_stop(rim, 1, 0xffffff, 0.55 * alpha);
  cairo_set_source(cr, rim.get());
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Gold round the plate, for the skins whose trim is gold or the rug's braid.
  if (look.trim == Trim::gilt || look.trim == Trim::braid) {
    const unsigned gold = look.trim == Trim::gilt ? look.trimColour : shade(look.accent, 0.78);
    rounded_rect(cr, plateX - 1.5, plateY - 1.5, plateWidth + 3, plateHeight + 3, 7.5);
    set_rgb(cr, gold, 0.9 * alpha);
    cairo_stroke(cr);
    rounded_rect(cr, plateX - 2.5, plateY - 2.5, plateWidth + 5, plateHeight + 5, 8.5);
    set_rgb(cr, 0x000000, 0.25 * alpha);
    cairo_stroke(cr);
  } else if (look.trim == Trim::stitch) {
    rounded_rect(cr, plateX - 2.5, plateY - 2.5, plateWidth + 5, plateHeight + 5, 8.5);
    const double dashes[] = {3.0, 2.5};
    cairo_set_dash(cr, dashes, 2, 0);
    set_rgb(cr, look.trimColour, 0.75 * alpha);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
  }
}

// The trim along the top of the panel.
void draw_trim(cairo_t* cr, const Look& look) {
  switch (look.trim) {
    case Trim::none:
      return;
    case Trim::braid: {
      // Slanted strands, each rounded by its light, in the colours of a braided rug.
      const unsigned strands[] = {look.buttonTop, look.trimColour, look.plate,
                                  shade(look.panelTop, 1.25)};
      const double middle = (trimTop + trimBottom) / 2;
      set_rgb(cr, shade(look.panelBottom, 0.7), 1.0);
      cairo_rectangle(cr, 0, trimTop - 0.5, panelWidth, trimBottom - trimTop + 1);
      cairo_fill(cr);
      int strand = 0;
      for (double x = -6; x < panelWidth + 6; x += 5, ++strand) {
        const unsigned colour = strands[strand % 4];
        cairo_save(cr);
        cairo_translate(cr, x, middle);
        cairo_rotate(cr, 0.62);  // every strand leans the same way, as in a rope
        cairo_scale(cr, 4.6, 2.1);
        cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
        cairo_restore(cr);
        Pattern round = radial_gradient(x - 1, middle - 1, 0, x, middle, 4.5);
        add_stop(round, 0, toward_white(colour, 0.35));
        add_stop(round, 0.6, colour);
        add_stop(round, 1, shade(colour, 0.6));
        cairo_set_source(cr, round.get());
        cairo_fill_preserve(cr);
        set_rgb(cr, 0x000000, 0.30);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
      }
      Pattern under = linear_gradient(0, trimBottom, 0, trimBottom + 2.5);
      add_stop(under, 0, 0x000000, 0.40);
      add_stop(under, 1, 0x000000, 0);
      cairo_set_source(cr, under.get());
      cairo_rectangle(cr, 0, trimBottom, panelWidth, 2.5);
      cairo_fill(cr);
      return;
    }
    case Trim::stitch: {
      const double dashes[] = {4.0, 3.0};
      cairo_set_dash(cr, dashes, 2, 0);
      cairo_set_line_width(cr, 1.2);
      for (const double y : {4.0, panelHeight - 2.0}) {
        cairo_move_to(cr, 0, y + 0.6);
        cairo_line_to(cr, panelWidth, y + 0.6);
        set_rgb(cr, 0x000000, 0.25);
        cairo_stroke(cr);
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, panelWidth, y);
        set_rgb(cr, look.trimColour, 0.85);
        cairo_stroke(cr);
      }
      cairo_set_dash(cr, nullptr, 0, 0);
      return;
    }
    case Trim::gilt:
      set_rgb(cr, look.trimColour, 0.95);
      cairo_rectangle(cr, 0, 3, panelWidth, 1);
      cairo_fill(cr);
      set_rgb(cr, toward_white(look.trimColour, 0.5), 0.7);
      cairo_rectangle(cr, 0, 2, panelWidth, 1);
      cairo_fill(cr);
      set_rgb(cr, 0x000000, 0.30);
      cairo_rectangle(cr, 0, 4, panelWidth, 1);
      cairo_fill(cr);
      return;
    case Trim::beads:
      for (double x = 3; x < panelWidth; x += 6) {
        cairo_arc(cr, x, 4.2, 1.5, 0, 2 * pi);
        Pattern pearl = radial_gradient(x - 0.5, 3.7, 0, x, 4.2, 1.6);
        add_stop(pearl, 0, 0xffffff, 0.95);
        add_stop(pearl, 1,
                 look.trimColour == 0xffffff ? shade(look.panelBottom, 0.9) : look.trimColour, 0.9);
        cairo_set_source(cr, pearl.get());
        cairo_fill(cr);
      }
      return;
  }
}

Surface draw_panel(const Look& look, std::uint32_t seed) {
  Surface surface = make_surface(CAIRO_FORMAT_ARGB32, panelWidth, panelHeight);
  Context context = make_context(surface.get());
  cairo_t* cr = context.get();
  Pattern base = linear_gradient(0, 0, 0, panelHeight);
  add_stop(base, 0, look.panelTop);
  add_stop(base, 1, look.panelBottom);
  cairo_set_source(cr, base.get());
  cairo_paint(cr);
  apply_texture(surface.get(), look.texture, look.textureStrength, seed, 0, 0, panelWidth,
                panelHeight);
  // A lamp off to the left warms the panel's left end.
  Pattern glow = radial_gradient(-30, -10, 0, -30, -10, 300);
  add_stop(glow, 0, look.glow, look.glowStrength);
  add_stop(glow, 1, look.glow, 0);
  cairo_set_source(cr, glow.get());
  cairo_paint(cr);
  // The seam with the stage: a dark line, then light catching the panel's edge.
  set_rgb(cr, look.edgeDark, 0.55);
  cairo_rectangle(cr, 0, 0, panelWidth, 1);
  cairo_fill(cr);
  set_rgb(cr, 0xffffff, 0.22);
  cairo_rectangle(cr, 0, 1, panelWidth, 1);
  cairo_fill(cr);
  // A faint shade along the bottom, where the window ends.
  Pattern foot = linear_gradient(0, panelHeight - 6, 0, panelHeight);
  add_stop(foot, 0, 0x000000, 0);
  add_stop(foot, 1, 0x000000, 0.18);
  cairo_set_source(cr, foot.get());
  cairo_paint(cr);
  // The button's seat, pressed a little into the panel.
  rounded_rect(cr, seatX, seatY, seatWidth, seatHeight, look.radius + 2);
  set_rgb(cr, 0x000000, 0.14);
  cairo_fill(cr);
  rounded_rect(cr, seatX + 0.5, seatY + seatHeight - 1.5, seatWidth - 1, 1, 0.5);
  set_rgb(cr, 0xffffff, 0.18);
  cairo_fill(cr);
  // Under the button's face nothing shows: a flat fill there keeps the picture small.
  const double r = look.radius;
  set_rgb(cr, shade(look.panelBottom, 0.86));
  cairo_rectangle(cr, buttonX + 3, buttonY + r + 3, buttonWidth - 6, buttonHeight - 2 * r - 9);
  cairo_rectangle(cr, buttonX + r + 3, buttonY + 3, buttonWidth - 2 * r - 6, buttonHeight - 9);
  cairo_fill(cr);
  draw_trim(cr, look);
  draw_plate(cr, look, 1.0);
  // Paper grain on the plate, lighter than the panel's texture.
  apply_texture(surface.get(), Texture::paper, 0.25, seed + 7, static_cast<int>(plateX),
                static_cast<int>(plateY), static_cast<int>(plateX + plateWidth),
                static_cast<int>(plateY + plateHeight));
  return surface;
}

enum class ButtonState { normal, hover, pressed };

Surface draw_button(const Look& look, ButtonState state, std::uint32_t seed) {
  Surface surface = make_surface(CAIRO_FORMAT_ARGB32, buttonWidth, buttonHeight);
  Context context = make_context(surface.get());
  cairo_t* cr = context.get();
  const double x = 1.5, y = 1.5, w = buttonWidth - 3, h = buttonHeight - 4.5;
  const double r = look.radius;
  const bool pressed = state == ButtonState::pressed;
  const double light = state == ButtonState::hover ? 1.10 : pressed ? 0.88 : 1.0;
  // A soft shadow under the raised button; none once it is pressed in.
  if (!pressed) {
    for (int i = 3; i >= 1; --i) {
      rounded_rect(cr, x, y + i, w, h, r);
      set_rgb(cr, 0x000000, 0.07 * (4 - i));
      cairo_fill(cr);
    }
  }
  const double top = pressed ? y + 1 : y;
  rounded_rect(cr, x, top, w, h, r);
  Pattern fill = linear_gradient(0, top, 0, top + h);
  add_stop(fill, 0, shade(pressed ? look.buttonBottom : look.buttonTop, light));
  add_stop(fill, 1, shade(pressed ? look.buttonTop : look.buttonBottom, light));
  cairo_set_source(cr, fill.get());
  cairo_fill(cr);
  apply_texture(surface.get(), look.buttonTexture, 0.8, seed, 0, 0, buttonWidth, buttonHeight);
  if (pressed) {
    // Shade inside the top edge: the button has gone in.
    cairo_save(cr);
    rounded_rect(cr, x, top, w, h, r);
    cairo_clip(cr);
    Pattern inner = linear_gradient(0, top, 0, top + 10);
    add_stop(inner, 0, 0x000000, 0.30);
    add_stop(inner, 1, 0x000000, 0);
    cairo_set_source(cr, inner.get());
    cairo_paint(cr);
    cairo_restore(cr);
  } else {
    // Gloss over the upper half, and a lit line along the top.
    cairo_save(cr);
    rounded_rect(cr, x, top, w, h, r);
    cairo_clip(cr);
    Pattern gloss = linear_gradient(0, top, 0, top + h * 0.55);
    add_stop(gloss, 0, 0xffffff, state == ButtonState::hover ? 0.30 : 0.22);
    add_stop(gloss, 1, 0xffffff, 0.02);
    cairo_set_source(cr, gloss.get());
    cairo_rectangle(cr, x, top, w, h * 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
    rounded_rect(cr, x + 1, top + 1, w - 2, h - 2, std::max(0.0, r - 1));
    Pattern lit = linear_gradient(0, top, 0, top + h);
    add_stop(lit, 0, 0xffffff, 0.45);
    add_stop(lit, 0.4, 0xffffff, 0.0);
    cairo_set_source(cr, lit.get());
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  rounded_rect(cr, x, top, w, h, r);
  set_rgb(cr, look.buttonBorder, 1.0);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (state == ButtonState::hover) {
    // The accent glows just inside the rim.
    rounded_rect(cr, x + 1.5, top + 1.5, w - 3, h - 3, std::max(0.0, r - 1.5));
    set_rgb(cr, look.accent, 0.75);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  return surface;
}

// The glass slab in front of the panel: tinted body, a curved gloss on the upper half,
// a bright rim along the top, a darker rim below and a light band slanting across.
void draw_glass_slab(cairo_t* cr, const Look& look, double bodyAlpha) {
  // Below the trim, if there is one: the trim stays clear of the glass.
  const double top = look.trim == Trim::none ? 3.5 : trimBottom + 2;
  const double x = 1.5, y = top, w = shownWidth - 3, h = panelHeight - 2.5 - top;
  const double r = 9;
  rounded_rect(cr, x, y, w, h, r);
  Pattern body = linear_gradient(0, y, 0, y + h);
  add_stop(body, 0, toward_white(look.glassTint, 0.35), bodyAlpha);
  add_stop(body, 1, look.glassTint, bodyAlpha * 0.6);
  cairo_set_source(cr, body.get());
  cairo_fill(cr);

  cairo_save(cr);
  rounded_rect(cr, x, y, w, h, r);
  cairo_clip(cr);
  // The gloss: the upper half, its lower edge a shallow curve.
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + w, y);
  cairo_line_to(cr, x + w, y + h * 0.38);
  cairo_curve_to(cr, x + w * 0.7, y + h * 0.52, x + w * 0.3, y + h * 0.52, x, y + h * 0.44);
  cairo_close_path(cr);
  Pattern gloss = linear_gradient(0, y, 0, y + h * 0.5);
  add_stop(gloss, 0, 0xffffff, 0.42);
  add_stop(gloss, 1, 0xffffff, 0.08);
  cairo_set_source(cr, gloss.get());
  cairo_fill(cr);
  // Two light bands across the slab, as a window's reflection would fall on it.
  for (const auto& [left, width, strength] :
       {std::tuple{92.0, 34.0, 0.20}, std::tuple{134.0, 10.0, 0.16}}) {
    cairo_move_to(cr, left + width, y);
    cairo_line_to(cr, left + width + 30, y);
    cairo_line_to(cr, left + 30 - 30, y + h);
    cairo_line_to(cr, left - 30, y + h);
    cairo_close_path(cr);
    Pattern band = linear_gradient(left - 30, 0, left + width + 30, 0);
    add_stop(band, 0, 0xffffff, 0);
    add_stop(band, 0.5, 0xffffff, strength);
    add_stop(band, 1, 0xffffff, 0);
    cairo_set_source(cr, band.get());
    cairo_fill(cr);
  }
  // Depth: a glow rising from the bottom edge inside the glass.
  Pattern depth = linear_gradient(0, y + h - 12, 0, y + h);
  add_stop(depth, 0, toward_white(look.glassTint, 0.6), 0);
  add_stop(depth, 1, toward_white(look.glassTint, 0.6), 0.45);
  cairo_set_source(cr, depth.get());
  cairo_paint(cr);
  cairo_restore(cr);

  rounded_rect(cr, x + 1, y + 1, w - 2, h - 2, r - 1);
  Pattern inner = linear_gradient(0, y, 0, y + h);
  add_stop(inner, 0, 0xffffff, 0.75);
  add_stop(inner, 0.5, 0xffffff, 0.08);
  add_stop(inner, 1, 0xffffff, 0.30);
  cairo_set_source(cr, inner.get());
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  rounded_rect(cr, x, y, w, h, r);
  set_rgb(cr, look.edgeDark, 0.55);
  cairo_stroke(cr);
}

Surface draw_glass(const Look& look, cairo_surface_t* panel) {
  // Frosted: the panel seen through the glass is blurred and lifted toward the tint.
  Surface surface = copy_surface(panel);
  blur_surface(surface.get(), 2.5);
  Context context = make_context(surface.get());
  cairo_t* cr = context.get();
  // The trim stays crisp above the glass; the plate is seen through it.
  draw_trim(cr, look);
  draw_glass_slab(cr, look, 0.16);
  return surface;
}

Surface draw_clear_glass(const Look& look) {
  Surface surface = make_surface(CAIRO_FORMAT_ARGB32, panelWidth, panelHeight);
  Context context = make_context(surface.get());
  cairo_t* cr = context.get();
  // Enough tint that the label stays readable over a busy desktop.
  set_rgb(cr, look.glassTint, 0.42);
  cairo_paint(cr);
  draw_glass_slab(cr, look, 0.30);
  draw_trim(cr, look);
  draw_plate(cr, look, 0.86);
  return surface;
}

}  // namespace

std::vector<NamedPng> draw_skin_pictures(const Look& look, int number) {
  const auto seed = static_cast<std::uint32_t>(0x5EED0000u + number);
  Surface panel = draw_panel(look, seed);
  std::vector<NamedPng> pictures;
  pictures.push_back({"panel.png", png_bytes(panel.get())});
  pictures.push_back({"button.png", png_bytes(draw_button(look, ButtonState::normal, seed).get())});
  pictures.push_back(
      {"button-hover.png", png_bytes(draw_button(look, ButtonState::hover, seed).get())});
  pictures.push_back(
      {"button-pressed.png", png_bytes(draw_button(look, ButtonState::pressed, seed).get())});
  pictures.push_back({"glass.png", png_bytes(draw_glass(look, panel.get()).get())});
  pictures.push_back({"glass-clear.png", png_bytes(draw_clear_glass(look).get())});
  return pictures;
}

}  // namespace tibbo::art::skins
