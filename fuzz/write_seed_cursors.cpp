// Writes a few small cursor files beside the pointer pictures in the cursor fuzzer's seeds,
// for what those pictures never use: other pixel depths, short palettes, hotspots on the
// edge, pictures larger than a display takes, more than one image.
//   write_seed_cursors <folder>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/bytes.h"

namespace {

using tibbo::Bytes;

// Which pixels the mask lets through; dot keeps a fixed 12-pixel radius whatever the side, so a
// 200-pixel image shows only a small patch.
enum class Shape { square, disc, ring, dot };

struct Image {
  int side;
  int bitsPerPixel;    // 1, 4, 8, 24 or 32
  int paletteEntries;  // for 1, 4 and 8 bits: 0 for the full palette
  int hotspotX, hotspotY;
  Shape shape;  // where the mask shows the picture
};

// Squared distances from the centre, against a radius of a third of the side: side 48 gives centre
// 24, radius 16, and a ring keeps 64 to 256.
bool shows(const Image& image, int x, int y) {
  const int centre = image.side / 2;
  const int dx = x - centre, dy = y - centre;
  const int distance = dx * dx + dy * dy;
  const int radius = image.side / 3;
  switch (image.shape) {
    case Shape::square:
      return true;
    case Shape::disc:
      return distance <= radius * radius;
    case Shape::ring:
      return distance <= radius * radius && distance >= (radius / 2) * (radius / 2);
    case Shape::dot:
      return distance <= 12 * 12;
  }
  return false;
}

// The bitmap header, palette, colour rows and mask rows (both bottom-up) of one image.
Bytes imageBytes(const Image& image) {
  const int side = image.side;
  const int bits = image.bitsPerPixel;
  // Only images of 8 bits or fewer carry a palette; short-palette-48 has 3 entries, mono-32 the
  // full 2.
  const int palette = bits <= 8 ? (image.paletteEntries > 0 ? image.paletteEntries : 1 << bits) : 0;
  // Rows are padded to whole 32-bit words: 48 pixels at 8 bits take 48 bytes, 32 at 24 bits take
  // 96, a 48-pixel mask row 8.
  const std::size_t colourRow = (static_cast<std::size_t>(side) * bits + 31) / 32 * 4;
  const std::size_t maskRow = (static_cast<std::size_t>(side) + 31) / 32 * 4;
  const std::size_t colours = 40 + static_cast<std::size_t>(palette) * 4;
  // Colour rows follow the 40-byte header and the palette; mask rows follow the colour rows.
  const std::size_t mask = colours + colourRow * side;
  // Zero-filled, so header fields left unset stay 0 and the pixel loops can OR bits in.
  Bytes bytes(mask + maskRow * side, 0);
  tibbo::storeLittleEndian32(bytes, 0, 40);
  tibbo::storeLittleEndian32(bytes, 4, static_cast<std::uint32_t>(side));
  // The height counts the colour and mask halves together, hence twice the side.
  tibbo::storeLittleEndian32(bytes, 8, static_cast<std::uint32_t>(2 * side));
  tibbo::storeLittleEndian16(bytes, 12, 1);
  tibbo::storeLittleEndian16(bytes, 14, static_cast<unsigned>(bits));
  tibbo::storeLittleEndian32(bytes, 32, static_cast<std::uint32_t>(image.paletteEntries));
  for (int entry = 0; entry < palette; ++entry) {  // B, G, R, 0: a ramp of browns
    // Integer division, left to right: with 3 entries, entry 2 gets red 170, green 85, blue 56.
    bytes[40 + entry * 4] = static_cast<std::uint8_t>(entry * 255 / palette / 3);
    bytes[40 + entry * 4 + 1] = static_cast<std::uint8_t>(entry * 255 / palette / 2);
    bytes[40 + entry * 4 + 2] = static_cast<std::uint8_t>(entry * 255 / palette);
  }
  for (int y = 0; y < side; ++y) {
    // Bottom-up: the top row, y 0, goes last in the bytes.
    const std::size_t row = static_cast<std::size_t>(side - 1 - y);
    std::uint8_t* colour = bytes.data() + colours + row * colourRow;
    for (int x = 0; x < side; ++x) {
      const unsigned value = static_cast<unsigned>(x * 7 + y * 3);
      switch (bits) {
        case 1:
          colour[x / 8] |= static_cast<std::uint8_t>(((x + y) % 2) << (7 - x % 8));
          break;
        case 4:
          colour[x / 2] |= static_cast<std::uint8_t>((value % palette) << (x % 2 == 0 ? 4 : 0));
          break;
        case 8:
          colour[x] = static_cast<std::uint8_t>(value % palette);
          break;
        default: {
          const int channels = bits / 8;
          std::uint8_t* pixel = colour + static_cast<std::ptrdiff_t>(x) * channels;
          pixel[0] = static_cast<std::uint8_t>(value);
          pixel[1] = static_cast<std::uint8_t>(x * 255 / side);
          pixel[2] = static_cast<std::uint8_t>(y * 255 / side);
          // Alpha is 128 plus x inside the shape, at most 191 on a 64-pixel side, and 0 outside.
          if (channels == 4) pixel[3] = shows(image, x, y) ? static_cast<std::uint8_t>(128 + x) : 0;
        }
      }
      // A set mask bit, high bit first, marks a pixel outside the shape.
      if (!shows(image, x, y))
        bytes[mask + row * maskRow + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  }
  return bytes;
}

Bytes cursorFile(const std::vector<Image>& images) {
  // The 6-byte header and all 16-byte directory entries are sized up front, so every image lands
  // past the whole directory.
  Bytes file(6 + 16 * images.size(), 0);
  // Type 2 marks a cursor file; bytes 0 and 1 stay 0.
  tibbo::storeLittleEndian16(file, 2, 2);
  tibbo::storeLittleEndian16(file, 4, static_cast<unsigned>(images.size()));
  for (std::size_t i = 0; i < images.size(); ++i) {
    const Bytes image = imageBytes(images[i]);
    const std::size_t entry = 6 + 16 * i;
    file[entry] = static_cast<std::uint8_t>(images[i].side);  // 256 is written as 0
    file[entry + 1] = static_cast<std::uint8_t>(images[i].side);
    tibbo::storeLittleEndian16(file, entry + 4, static_cast<unsigned>(images[i].hotspotX));
    tibbo::storeLittleEndian16(file, entry + 6, static_cast<unsigned>(images[i].hotspotY));
    tibbo::storeLittleEndian32(file, entry + 8, static_cast<std::uint32_t>(image.size()));
    // The image goes at the file's current end: for two-images the first at 38 and, being 296
    // bytes, the second at 334.
    tibbo::storeLittleEndian32(file, entry + 12, static_cast<std::uint32_t>(file.size()));
    file.insert(file.end(), image.begin(), image.end());
  }
  return file;
}

struct Seed {
  const char* name;
  std::vector<Image> images;
};

const std::vector<Seed>& seeds() {
  // Each image reads side, bits, palette entries, hotspot x and y, shape; mono-256's side wraps to
  // 0 in its directory entry.
  static const std::vector<Seed> table = {
      {"mono-32", {{32, 1, 0, 0, 0, Shape::disc}}},
      {"sixteen-colours-hotspot-in-corner", {{16, 4, 0, 15, 15, Shape::square}}},
      {"short-palette-48", {{48, 8, 3, 24, 24, Shape::ring}}},
      {"true-colour-32", {{32, 24, 0, 5, 9, Shape::disc}}},
      {"alpha-64", {{64, 32, 0, 32, 2, Shape::ring}}},
      {"mono-200-small-dot", {{200, 1, 0, 100, 100, Shape::dot}}},
      {"mono-256", {{256, 1, 0, 255, 0, Shape::ring}}},
      {"two-images", {{16, 4, 0, 3, 3, Shape::disc}, {32, 32, 0, 8, 8, Shape::square}}},
  };
  return table;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_seed_cursors <folder>\n");
    return 2;
  }
  for (const Seed& seed : seeds()) {
    const std::string path = std::string(argv[1]) + "/" + seed.name + ".cur";
    const Bytes bytes = cursorFile(seed.images);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a missing or unwritable folder fails here, stopping at the first
    // seed not written.
    if (!file) {
      std::fprintf(stderr, "write_seed_cursors: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
