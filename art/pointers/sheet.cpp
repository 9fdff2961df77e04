/*
 * Lays out decoded cursor files in rows of four and writes the sheet as a PNG. Each cell shows a
 * 40 pixel window from the middle of the cursor image, enlarged six times over a checkerboard with
 * the hotspot marked, then a label, then the same window at real size over four backgrounds.
 * Labels take the number and name of the table entry at the same index, so the files must come in
 * table order.
 */
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "data/pointer_pictures.h"

#include "art/paint/cursor_file.h"
#include "art/pointers/pointers.h"

namespace tibbo::art {
namespace {

constexpr int kWindow = 40;  // cursor pixels shown around the image's middle
constexpr int kZoom = 6;
constexpr int kColumns = 4;
constexpr int kGap = 16;
constexpr int kLabel = 22;
constexpr int kCell = kWindow * kZoom;
constexpr int kSwatchGap = 4;
// A row holds the 240 pixel enlarged cell, the 22 pixel label, the 40 pixel real-size strip and a
// gap: 318 pixels.
constexpr int kRowHeight = kCell + kLabel + kWindow + kGap;

// Real-size backgrounds: white, a mid grey, the cat's tabby coat, black.
void swatch(cairo_t* cr, int which, double x, double y) {
  cairo_rectangle(cr, x, y, kWindow, kWindow);
  // Index 2 is the tabby coat, a base colour with 3 pixel dark bands every 8 pixels; the other
  // indices are plain fills.
  if (which != 2) {
    const unsigned colours[] = {0xffffff, 0x808080, 0, 0x000000};
    set_rgb(cr, colours[which]);
    cairo_fill(cr);
    return;
  }
  set_rgb(cr, 0x8c867e);
  cairo_fill(cr);
  set_rgb(cr, 0x3e3834);
  for (int band = 0; band < kWindow; band += 8) {
    cairo_rectangle(cr, x, y + band, kWindow, 3);
    cairo_fill(cr);
  }
}

void hotspot_mark(cairo_t* cr, double x, double y) {
  // A square round the hotspot pixel and short hairs out from it.
  cairo_set_source_rgba(cr, 0.9, 0.0, 0.55, 0.95);
  cairo_set_line_width(cr, 1.0);
  // Set half a pixel outside the zoomed cursor pixel, the 1 pixel stroke falls on whole pixels
  // just outside it.
  cairo_rectangle(cr, x - 0.5, y - 0.5, kZoom + 1, kZoom + 1);
  const double cx = x + kZoom / 2.0, cy = y + kZoom / 2.0, near = kZoom * 2.0, far = kZoom * 4.5;
  for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
    // Hairs run from 12 to 27 pixels out from the centre; the coordinate across each hair is
    // rounded and moved half a pixel so the line fills one pixel row or column.
    cairo_move_to(cr, std::round(cx + dx * near) + 0.5 * (dx == 0),
                  std::round(cy + dy * near) + 0.5 * (dy == 0));
    cairo_line_to(cr, std::round(cx + dx * far) + 0.5 * (dx == 0),
                  std::round(cy + dy * far) + 0.5 * (dy == 0));
  }
  cairo_stroke(cr);
}

}  // namespace

void write_pointer_sheet(const std::vector<std::vector<std::uint8_t>>& cursor_files,
                         const std::filesystem::path& png) {
  const int count = static_cast<int>(cursor_files.size());
  const int rows = (count + kColumns - 1) / kColumns;
  const int width = kGap + kColumns * (kCell + kGap);
  // Twelve files give three rows and a sheet of 1040 by 970 pixels.
  const int height = kGap + rows * kRowHeight;
  Surface sheet = make_surface(CAIRO_FORMAT_RGB24, width, height);
  Context owner = make_context(sheet.get());
  cairo_t* cr = owner.get();
  set_rgb(cr, 0xe6e3de);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 13);

  // Where the window starts inside the cursor image: for a 128 pixel side, (128 - 40) / 2 = 44.
  const int first = (tibbo::data::pointerPictureSide - kWindow) / 2;
  for (int i = 0; i < count; ++i) {
    const DecodedCursor cursor = decode_cursor(cursor_files[static_cast<std::size_t>(i)]);
    const double x = kGap + (i % kColumns) * (kCell + kGap);
    const int row = i / kColumns;
    const double y = kGap + row * kRowHeight;

    // Enlarged over a checkerboard of two-pixel squares.
    for (int cy = 0; cy < kWindow; cy += 2)
      for (int cx = 0; cx < kWindow; cx += 2) {
        set_rgb(cr, ((cx + cy) / 2) % 2 ? 0xcfcfcf : 0xfafafa);
        cairo_rectangle(cr, x + cx * kZoom, y + cy * kZoom, 2 * kZoom, 2 * kZoom);
        cairo_fill(cr);
      }
    cairo_save(cr);
    cairo_rectangle(cr, x, y, kCell, kCell);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, kZoom, kZoom);
    // Offsetting by first puts cursor pixel (first, first) at the cell's corner; nearest filtering
    // keeps each cursor pixel a sharp 6 by 6 block.
    cairo_set_source_surface(cr, cursor.image.get(), -first, -first);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    hotspot_mark(cr, x + (cursor.hotspot_x - first) * kZoom,
                 y + (cursor.hotspot_y - first) * kZoom);

    std::string label = "#" + std::to_string(i + 1);
    // Files past the table's count keep the fallback label of their position.
    if (i < tibbo::data::pointerPictureCount) {
      const auto& picture = tibbo::data::pointerPictures[static_cast<std::size_t>(i)];
      label = std::to_string(picture.number) + "  " + std::string(picture.name);
    }
    label +=
        "   hotspot " + std::to_string(cursor.hotspot_x) + "," + std::to_string(cursor.hotspot_y);
    set_rgb(cr, 0x2a2624);
    cairo_move_to(cr, x + 2, y + kCell + 16);
    cairo_show_text(cr, label.c_str());

    // At its real size.
    for (int s = 0; s < 4; ++s) {
      const double sx = x + s * (kWindow + kSwatchGap), sy = y + kCell + kLabel;
      swatch(cr, s, sx, sy);
      // Each real-size copy shows the same window, offset the same way, over its background.
      cairo_set_source_surface(cr, cursor.image.get(), sx - first, sy - first);
      cairo_rectangle(cr, sx, sy, kWindow, kWindow);
      cairo_fill(cr);
    }
  }
  owner.reset();
  if (cairo_surface_write_to_png(sheet.get(), png.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + png.string());
}

}  // namespace tibbo::art
