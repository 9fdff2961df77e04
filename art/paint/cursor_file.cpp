/*
 * Turns a fixed-size ARGB32 picture into a single-image cursor file with an 8-bit palette and a
 * 1-bit transparency mask, and reads such a file back. Encoding decides from alpha whether each
 * pixel is shown and counts the shown colours in an ordered map. It builds a palette of black plus
 * either the exact colours or a median cut of them, and maps each colour to its nearest entry. It
 * then writes the directory, bitmap header, palette, bottom-up index plane and mask. Decoding
 * checks the same fixed header values and rebuilds an opaque-or-transparent surface.
 */
#include "art/paint/cursor_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

#include "common/bytes.h"
#include "data/pointer_pictures.h"

namespace tibbo::art {
namespace {

constexpr int kSide = tibbo::data::pointerPictureSide;
constexpr int kPaletteSize = 256;
// The file holds a 6-byte header and one 16-byte directory entry. Then come a 40-byte bitmap
// header, 256 four-byte palette entries, one index byte per pixel, and a 1-bit mask whose rows are
// padded to four bytes.
constexpr std::size_t kDirectoryBytes = 6 + 16;
constexpr std::size_t kHeaderBytes = 40;
constexpr std::size_t kPaletteBytes = 4 * kPaletteSize;
constexpr std::size_t kColourRow = kSide;  // one byte a pixel, already a multiple of four
// Rounds the bit count up to whole 32-bit words, so a 128-pixel row needs 16 bytes.
constexpr std::size_t kMaskRow = (kSide + 31) / 32 * 4;
constexpr std::size_t kColourBytes = kColourRow * kSide;
constexpr std::size_t kMaskBytes = kMaskRow * kSide;
constexpr std::size_t kImageBytes = kHeaderBytes + kPaletteBytes + kColourBytes + kMaskBytes;
constexpr std::size_t kFileBytes = kDirectoryBytes + kImageBytes;
// Stops the build if this layout and the size the data module expects disagree.
static_assert(kFileBytes == tibbo::data::pointerPictureFileBytes);

using Colour = std::uint32_t;  // 0xRRGGBB

// which values 0, 1 and 2 select red, green and blue of 0xRRGGBB; for example, which = 1 shifts by
// 8.
int channel(Colour c, int which) { return static_cast<int>((c >> (16 - 8 * which)) & 0xff); }

// This is the squared RGB distance. It is at most 3 * 255 * 255 = 195075, so it fits an int.
int distance(Colour a, Colour b) {
  int sum = 0;
  for (int i = 0; i < 3; ++i) {
    const int d = channel(a, i) - channel(b, i);
    sum += d * d;
  }
  return sum;
}

// Holds a distinct colour and the number of shown pixels that have it.
struct Weighted {
  Colour colour;
  long count;
};

// Median cut over the distinct colours with their pixel counts, down to at most `wanted`
// colours. Everything is ordered by value, so the result does not depend on anything but
// the picture.
std::vector<Colour> median_cut(const std::vector<Weighted>& colours, std::size_t wanted) {
  using Box = std::vector<Weighted>;
  // Returns the largest channel range in the box and reports its channel through axis. On ties the
  // lower channel stays, because only a strictly larger range replaces it.
  auto widest = [](const Box& box, int& axis) {
    int best = -1;
    for (int i = 0; i < 3; ++i) {
      int lo = 255, hi = 0;
      for (const Weighted& w : box) {
        lo = std::min(lo, channel(w.colour, i));
        hi = std::max(hi, channel(w.colour, i));
      }
      if (hi - lo > best) {
        best = hi - lo;
        axis = i;
      }
    }
    return best;
  };
  std::vector<Box> boxes{colours};
  // Each round splits the box with the highest range times pixel count, so broad, heavily used
  // boxes split first. Boxes of a single colour cannot split and are skipped.
  while (boxes.size() < wanted) {
    std::size_t pick = boxes.size();
    long best = 0;
    int axis = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].size() < 2) continue;
      int a = 0;
      long pixels = 0;
      for (const Weighted& w : boxes[i]) pixels += w.count;
      const long score = static_cast<long>(widest(boxes[i], a)) * pixels;
      if (score > best) {
        best = score;
        pick = i;
        axis = a;
      }
    }
    // No box has two colours left, so the palette ends with fewer entries than wanted.
    if (pick == boxes.size()) break;
    Box& box = boxes[pick];
    // Sorting by the chosen channel and then by the whole colour value gives a fixed order even
    // where the channel is equal.
    std::sort(box.begin(), box.end(), [axis](const Weighted& a, const Weighted& b) {
      const int ca = channel(a.colour, axis), cb = channel(b.colour, axis);
      return ca != cb ? ca < cb : a.colour < b.colour;
    });
    long total = 0;
    for (const Weighted& w : box) total += w.count;
    long running = 0;
    // The cut stays between 1 and size - 1, so both halves keep a colour. With counts 1, 1, 6 the
    // running sum is 1 at cut 1, below half of 8, and the loop stops at cut 2, leaving {1, 1} and
    // {6}.
    std::size_t cut = 1;
    for (; cut < box.size() - 1; ++cut) {
      running += box[cut - 1].count;
      if (2 * running >= total) break;
    }
    // upper is copied out before box shrinks and before push_back, which may move the storage box
    // refers to.
    Box upper(box.begin() + static_cast<std::ptrdiff_t>(cut), box.end());
    box.resize(cut);
    boxes.push_back(std::move(upper));
  }
  std::vector<Colour> palette;
  for (const Box& box : boxes) {
    // Each entry is the count-weighted mean of its box, rounded to nearest. For red 0 with count 1
    // and red 255 with count 3, the result is (765 + 2) / 4 = 191.
    long sums[3] = {0, 0, 0}, total = 0;
    for (const Weighted& w : box) {
      for (int i = 0; i < 3; ++i) sums[i] += channel(w.colour, i) * w.count;
      total += w.count;
    }
    Colour mean = 0;
    for (int i = 0; i < 3; ++i)
      mean = (mean << 8) | static_cast<Colour>((sums[i] + total / 2) / total);
    palette.push_back(mean);
  }
  return palette;
}

}  // namespace

std::vector<std::uint8_t> encode_cursor(cairo_surface_t* picture, int hotspot_x, int hotspot_y) {
  // Only this exact size and format are accepted, because the layout constants are fixed at
  // compile time.
  if (cairo_surface_get_type(picture) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(picture) != CAIRO_FORMAT_ARGB32 ||
      cairo_image_surface_get_width(picture) != kSide ||
      cairo_image_surface_get_height(picture) != kSide)
    throw std::runtime_error("a pointer picture must be a 128 by 128 ARGB32 surface");
  if (hotspot_x < 0 || hotspot_y < 0 || hotspot_x >= kSide || hotspot_y >= kSide)
    throw std::runtime_error("the hotspot lies outside the pointer picture");
  // Flushes pending cairo drawing before the pixel words are read directly.
  cairo_surface_flush(picture);

  // Straight colour, laid over the edge colour where the pixel is only partly covered.
  const Rgb edge = rgb_hex(kCursorEdgeColour);
  std::vector<Colour> colours(static_cast<std::size_t>(kSide) * kSide, 0);
  std::vector<bool> shown(colours.size(), false);
  std::map<Colour, long> counts;
  for (int y = 0; y < kSide; ++y) {
    const std::uint32_t* row = pixel_row(picture, y);
    for (int x = 0; x < kSide; ++x) {
      Rgb c;
      // unpack_argb undoes the premultiplication. Pixels below half alpha stay hidden and keep
      // colour 0.
      const float alpha = unpack_argb(row[x], c);
      if (alpha < 0.5f) continue;
      const Rgb over = mix(edge, c, alpha);
      Colour packed = 0;
      // Packs the rounded, clamped channels as 0xRRGGBB in r, g, b order.
      for (float v : {over.r, over.g, over.b})
        packed = (packed << 8) | static_cast<Colour>(std::lround(clamp01(v) * 255.0f));
      const std::size_t i = static_cast<std::size_t>(y) * kSide + x;
      colours[i] = packed;
      shown[i] = true;
      // counts is an ordered map, so the later loops visit colours in ascending value.
      ++counts[packed];
    }
  }

  // Entry 0 stays black for the transparent pixels; the picture gets the other 255.
  std::vector<Colour> palette{0x000000};
  std::vector<Weighted> distinct;
  for (const auto& [colour, count] : counts)
    if (colour != 0x000000) distinct.push_back({colour, count});
  // Up to 255 non-black colours fit beside the black entry and are kept exactly. With more, the
  // median cut runs over all shown colours, black included, and fills the 255 entries after entry
  // 0.
  if (distinct.size() < kPaletteSize) {
    for (const Weighted& w : distinct) palette.push_back(w.colour);
  } else {
    distinct.clear();
    for (const auto& [colour, count] : counts) distinct.push_back({colour, count});
    for (Colour c : median_cut(distinct, kPaletteSize - 1)) palette.push_back(c);
  }
  std::map<Colour, std::uint8_t> index_of;
  // Picks the nearest entry by squared distance, taking the lowest index on ties. An exact colour
  // finds itself at distance 0, and shown black lands on entry 0, since only a strictly smaller
  // distance replaces it.
  for (const auto& [colour, count] : counts) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < palette.size(); ++i)
      if (distance(palette[i], colour) < distance(palette[best], colour)) best = i;
    index_of[colour] = static_cast<std::uint8_t>(best);
  }

  std::vector<std::uint8_t> out;
  out.reserve(kFileBytes);
  // Writes the directory: a reserved word, type 2, one image, and then the 16-byte entry.
  appendLittleEndian16(out, 0);  // reserved
  appendLittleEndian16(out, 2);  // a cursor
  appendLittleEndian16(out, 1);  // one image
  out.push_back(static_cast<std::uint8_t>(kSide));
  out.push_back(static_cast<std::uint8_t>(kSide));
  out.push_back(0);  // no colour count below 256
  out.push_back(0);
  // In a cursor entry, the two words an icon uses for planes and bit count hold the hotspot.
  appendLittleEndian16(out, static_cast<unsigned>(hotspot_x));
  appendLittleEndian16(out, static_cast<unsigned>(hotspot_y));
  // Writes the size of the image data and its offset, which lies right after the 22-byte
  // directory.
  appendLittleEndian32(out, kImageBytes);
  appendLittleEndian32(out, kDirectoryBytes);

  // Starts the 40-byte bitmap header, whose height counts both planes.
  appendLittleEndian32(out, kHeaderBytes);
  appendLittleEndian32(out, kSide);
  appendLittleEndian32(out, 2 * kSide);  // the colours and the mask, one above the other
  appendLittleEndian16(out, 1);          // planes
  appendLittleEndian16(out, 8);          // bits per pixel
  appendLittleEndian32(out, 0);          // uncompressed
  // Writes the image size, two zero resolution fields, 256 palette entries used and 0 important.
  appendLittleEndian32(out, kColourBytes + kMaskBytes);
  appendLittleEndian32(out, 0);
  appendLittleEndian32(out, 0);
  appendLittleEndian32(out, kPaletteSize);
  appendLittleEndian32(out, 0);

  // Entries are stored blue, green, red, reserved, and those past the palette's size are written
  // black.
  for (int i = 0; i < kPaletteSize; ++i) {
    const Colour c =
        i < static_cast<int>(palette.size()) ? palette[static_cast<std::size_t>(i)] : 0;
    out.push_back(static_cast<std::uint8_t>(channel(c, 2)));
    out.push_back(static_cast<std::uint8_t>(channel(c, 1)));
    out.push_back(static_cast<std::uint8_t>(channel(c, 0)));
    out.push_back(0);
  }
  // Both planes run bottom-up.
  for (int y = kSide - 1; y >= 0; --y)
    for (int x = 0; x < kSide; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kSide + x;
      // Hidden pixels get index 0. index_of already holds every shown colour, so this lookup adds
      // no entry.
      out.push_back(shown[i] ? index_of[colours[i]] : 0);
    }
  // A mask bit of 1 marks a hidden pixel, most significant bit first: x = 10 sets 0x20 in byte 1.
  for (int y = kSide - 1; y >= 0; --y) {
    std::array<std::uint8_t, kMaskRow> row{};
    for (int x = 0; x < kSide; ++x)
      if (!shown[static_cast<std::size_t>(y) * kSide + x])
        row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  // Checks the final size against the fixed layout.
  if (out.size() != kFileBytes)
    throw std::runtime_error("cursor file came out at " + std::to_string(out.size()) + " bytes");
  return out;
}

DecodedCursor decode_cursor(std::span<const std::uint8_t> file) {
  // Checks directory fields at fixed offsets: reserved 0, type 2 at 2, count 1 at 4, width and
  // height bytes at 6 and 7, image size at 14 and offset at 18.
  if (file.size() != kFileBytes || littleEndian16(file, 0) != 0 || littleEndian16(file, 2) != 2 ||
      littleEndian16(file, 4) != 1 || file[6] != kSide || file[7] != kSide ||
      littleEndian32(file, 14) != kImageBytes || littleEndian32(file, 18) != kDirectoryBytes)
    throw std::runtime_error("not a pointer picture's cursor file");
  const std::size_t header = kDirectoryBytes;
  // Checks the bitmap header: size, width, doubled height, 8 bits at +14 and no compression at
  // +16. The planes field is not checked.
  if (littleEndian32(file, header) != kHeaderBytes || littleEndian32(file, header + 4) != kSide ||
      littleEndian32(file, header + 8) != 2 * kSide || littleEndian16(file, header + 14) != 8 ||
      littleEndian32(file, header + 16) != 0)
    throw std::runtime_error("the cursor file's image is not 128 by 128 at 8 bits per pixel");
  const std::size_t palette = header + kHeaderBytes;
  const std::size_t colours = palette + kPaletteBytes;
  const std::size_t mask = colours + kColourBytes;

  DecodedCursor decoded;
  // The hotspot words sit at 10 and 12, inside the directory entry.
  decoded.hotspot_x = static_cast<int>(littleEndian16(file, 10));
  decoded.hotspot_y = static_cast<int>(littleEndian16(file, 12));
  decoded.image = make_surface(CAIRO_FORMAT_ARGB32, kSide, kSide);
  // Flushes before the pixel words are written directly, and mark_dirty afterwards tells cairo
  // they changed.
  cairo_surface_flush(decoded.image.get());
  for (int y = 0; y < kSide; ++y) {
    // Rows are stored bottom-up, so picture row 0 reads stored row kSide - 1.
    const std::size_t stored = static_cast<std::size_t>(kSide - 1 - y);
    std::uint32_t* row = pixel_row(decoded.image.get(), y);
    for (int x = 0; x < kSide; ++x) {
      const bool hidden =
          (file[mask + stored * kMaskRow + static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1;
      // An index byte is at most 255, so the entry stays inside the 1024-byte palette.
      const std::size_t entry =
          palette + 4u * file[colours + stored * kColourRow + static_cast<std::size_t>(x)];
      // Hidden pixels become fully transparent. Shown ones are opaque and rebuilt from the blue,
      // green and red bytes into 0xAARRGGBB, so premultiplication changes nothing.
      row[x] = hidden ? 0u
                      : 0xff000000u | (static_cast<std::uint32_t>(file[entry + 2]) << 16) |
                            (static_cast<std::uint32_t>(file[entry + 1]) << 8) | file[entry];
    }
  }
  cairo_surface_mark_dirty(decoded.image.get());
  return decoded;
}

}  // namespace tibbo::art
