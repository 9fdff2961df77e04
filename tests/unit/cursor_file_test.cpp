// Reading cursor files: the first image and its hotspot, and nothing from bad bytes.
#include "platform/linux/cursor_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "common/bytes.h"

namespace tibbo::platform {
namespace {

// A cursor file with 8-bit images of side by side pixels: palette entry 1 is red, entry 2
// green; pixel (x, y) has colour index 1 + (x + y) % 2 and is opaque when `opaque` says
// so. Each further image is a copy at another size.
struct ImageSpec {
  // `side` is the image's width and height.
  int side;
  int hotspotX, hotspotY;
  // All pixels are opaque unless a spec says otherwise.
  std::function<bool(int, int)> opaque = [](int, int) { return true; };
};

// Builds a 40-byte bitmap header, a 256-entry palette, 8-bit colour rows and then 1-bit mask rows,
// each row padded to 4 bytes. For side 8: colourRow = (64+31)/32*4 = 8, maskRow = (8+31)/32*4 = 4,
// for 40 + 1024 + 12*8 = 1160 bytes in all.
Bytes imageBytes(const ImageSpec& spec) {
  const int side = spec.side;
  const std::size_t colourRow = (static_cast<std::size_t>(side) * 8 + 31) / 32 * 4;
  const std::size_t maskRow = (static_cast<std::size_t>(side) + 31) / 32 * 4;
  Bytes image(40 + 256 * 4 + (colourRow + maskRow) * side, 0);
  storeLittleEndian32(image, 0, 40);
  storeLittleEndian32(image, 4, side);
  // The header's height is twice the side because it covers the colour rows and the mask rows
  // together.
  storeLittleEndian32(image, 8, 2 * side);
  storeLittleEndian16(image, 12, 1);
  storeLittleEndian16(image, 14, 8);
  const std::size_t palette = 40;
  image[palette + 4 + 2] = 255;  // entry 1: B, G, R, 0 = red
  image[palette + 8 + 1] = 255;  // entry 2: green
  const std::size_t colours = palette + 256 * 4;
  const std::size_t mask = colours + colourRow * side;
  for (int y = 0; y < side; ++y) {
    // Rows are stored bottom-up, so image row y goes to stored row side-1-y.
    const std::size_t row = static_cast<std::size_t>(side - 1 - y);  // bottom-up
    for (int x = 0; x < side; ++x) {
      image[colours + row * colourRow + x] = static_cast<std::uint8_t>(1 + (x + y) % 2);
      // A set mask bit makes a pixel transparent; bits run from the high bit of each byte, eight
      // pixels per byte.
      if (!spec.opaque(x, y))
        image[mask + row * maskRow + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  }
  return image;
}

// A 6-byte header (reserved 0, type 2, image count) comes first, then one 16-byte directory entry
// per image, then the images. With one image the entry starts at 6, the hotspot at 10 and 12, the
// size at 14, the offset at 18, and the image itself at 22.
Bytes cursorFile(const std::vector<ImageSpec>& specs) {
  Bytes file(6 + 16 * specs.size(), 0);
  storeLittleEndian16(file, 2, 2);
  storeLittleEndian16(file, 4, static_cast<unsigned>(specs.size()));
  for (std::size_t i = 0; i < specs.size(); ++i) {
    const Bytes image = imageBytes(specs[i]);
    const std::size_t entry = 6 + 16 * i;
    file[entry] = static_cast<std::uint8_t>(specs[i].side);
    file[entry + 1] = static_cast<std::uint8_t>(specs[i].side);
    storeLittleEndian16(file, entry + 4, static_cast<unsigned>(specs[i].hotspotX));
    storeLittleEndian16(file, entry + 6, static_cast<unsigned>(specs[i].hotspotY));
    storeLittleEndian32(file, entry + 8, static_cast<std::uint32_t>(image.size()));
    // file.size() before the insert is where this image will begin, so each image follows the one
    // before it.
    storeLittleEndian32(file, entry + 12, static_cast<std::uint32_t>(file.size()));
    file.insert(file.end(), image.begin(), image.end());
  }
  return file;
}

std::uint32_t pixel(cairo_surface_t* surface, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Rows are stride bytes apart; the 32-bit value reads as 0xAARRGGBB, which is how the expected
  // colours below are written.
  return reinterpret_cast<const std::uint32_t*>(data +
                                                y * cairo_image_surface_get_stride(surface))[x];
}

// An 8 by 8 cursor with its hotspot at (2, 5) whose opaque part is the 4 by 4 square x 2..5, y
// 3..6.
const ImageSpec smallCursor{8, 2, 5,
                            [](int x, int y) { return x >= 2 && x < 6 && y >= 3 && y < 7; }};

TEST(CursorFile, ReadsTheFirstImageWithItsSizeHotspotColoursAndMask) {
  const CursorPicture cursor = readCursorFile(cursorFile({smallCursor, {16, 9, 9}}));
  ASSERT_TRUE(cursor);
  EXPECT_EQ(cairo_image_surface_get_width(cursor.image.get()), 8)
      << "the first image, not the largest";
  EXPECT_EQ(cairo_image_surface_get_height(cursor.image.get()), 8);
  EXPECT_EQ(cursor.hotspotX, 2);
  EXPECT_EQ(cursor.hotspotY, 5);
  // At (3, 3) the index is 1 + 6 % 2 = 1, red; at (2, 3) it is 1 + 5 % 2 = 2, green.
  EXPECT_EQ(pixel(cursor.image.get(), 3, 3), 0xFFFF0000u) << "red, opaque, in the square";
  EXPECT_EQ(pixel(cursor.image.get(), 2, 3), 0xFF00FF00u) << "green";
  EXPECT_EQ(pixel(cursor.image.get(), 0, 0) >> 24, 0u) << "masked pixels are transparent";
  EXPECT_EQ(pixel(cursor.image.get(), 7, 7) >> 24, 0u);
}

TEST(CursorFile, RefusesWhatIsNoUsableCursor) {
  const Bytes good = cursorFile({smallCursor});
  struct Case {
    std::string what;
    std::function<void(Bytes&)> spoil;
  };
  // Offsets follow the one-image layout: 18 is the image's offset, 14 its size, 10 the hotspot's x
  // (8 is one past the last column), and 22 + n a field of the bitmap header. Cutting to 500 bytes
  // ends inside the palette, which runs from 62 to 1086.
  const Case cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }},
      {"cut in the directory", [](Bytes& b) { b.resize(10); }},
      {"cut in the bitmap header", [](Bytes& b) { b.resize(40); }},
      {"cut in the palette", [](Bytes& b) { b.resize(500); }},
      {"cut in the mask", [](Bytes& b) { b.resize(b.size() - 1); }},
      {"an icon, not a cursor", [](Bytes& b) { storeLittleEndian16(b, 2, 1); }},
      {"reserved field set", [](Bytes& b) { storeLittleEndian16(b, 0, 7); }},
      {"no image", [](Bytes& b) { storeLittleEndian16(b, 4, 0); }},
      {"image starts past the end", [](Bytes& b) { storeLittleEndian32(b, 18, 0x7FFFFFF0); }},
      {"image runs past the end", [](Bytes& b) { storeLittleEndian32(b, 14, 0xFFFFFFFF); }},
      {"image inside the directory", [](Bytes& b) { storeLittleEndian32(b, 18, 6); }},
      {"absurd width", [](Bytes& b) { storeLittleEndian32(b, 22 + 4, 0x7FFFFFFF); }},
      {"negative height", [](Bytes& b) { storeLittleEndian32(b, 22 + 8, 0xFFFFFFF0); }},
      {"width beyond the format",
       [](Bytes& b) {
         storeLittleEndian32(b, 22 + 4, 4096);
         storeLittleEndian32(b, 22 + 8, 8192);
       }},
      {"odd bit depth", [](Bytes& b) { storeLittleEndian16(b, 22 + 14, 7); }},
      {"compressed", [](Bytes& b) { storeLittleEndian32(b, 22 + 16, 1); }},
      {"more colours than the depth has",
       [](Bytes& b) { storeLittleEndian32(b, 22 + 32, 100000); }},
      {"a PNG image", [](Bytes& b) { std::memcpy(b.data() + 22, "\x89PNG\r\n\x1a\n", 8); }},
      {"hotspot outside the image", [](Bytes& b) { storeLittleEndian16(b, 10, 8); }},
      {"not a cursor at all",
       [](Bytes& b) {
         b.assign({14, 0, 0, 0});
       }},
  };
  // The unspoiled file must be accepted, so each refusal below comes from its own change alone.
  ASSERT_TRUE(readCursorFile(good));
  for (const Case& c : cases) {
    Bytes bad = good;
    c.spoil(bad);
    EXPECT_FALSE(readCursorFile(bad)) << c.what;
  }
}

TEST(CursorFile, AboveScaleOneOnlyTheVisiblePartIsEnlargedWithTheHotspotOnTheSamePixel) {
  // A 32 by 32 cursor with its hotspot at (10, 12) and opaque pixels only in x 14..19, y 15..17.
  const CursorPicture cursor = readCursorFile(cursorFile(
      {{32, 10, 12, [](int x, int y) { return x >= 14 && x < 20 && y >= 15 && y < 18; }}}));
  ASSERT_TRUE(cursor);
  struct Case {
    int scale, maxSide;
    int width, height, hotspotX, hotspotY, deviceScale;
  };
  // The expected box x 9..20, y 11..18 (12 by 8) takes in the hotspot as well as the square, so
  // the hotspot lands at (1, 1). With scale 3 and limit 24, 36 pixels do not fit but 24 do, so
  // scale 2 is used. With limit 8, even 12 is too wide, so nothing is returned.
  const Case cases[] = {
      {1, 128, 32, 32, 10, 12, 1},  // whole, as stored
      {2, 128, 12, 8, 1, 1, 2},     // x 9..20, y 11..18 with the margin, enlarged twice
      {3, 128, 12, 8, 1, 1, 3},
      {1, 16, 12, 8, 1, 1, 1},  // too large for the display: cut to what shows
      {3, 24, 12, 8, 1, 1, 2},  // enlarged only as far as the display allows
      {2, 8, 0, 0, 0, 0, 0},    // even the visible part is too large
  };
  for (const Case& c : cases) {
    const CursorPicture shown = cursorForScale(cursor, c.scale, c.maxSide);
    if (c.width == 0) {
      EXPECT_FALSE(shown) << "scale " << c.scale << ", limit " << c.maxSide;
      continue;
    }
    ASSERT_TRUE(shown);
    double deviceScale = 0, ignored = 0;
    cairo_surface_get_device_scale(shown.image.get(), &deviceScale, &ignored);
    // The surface holds device pixels, so its size is the logical size times the device scale.
    EXPECT_EQ(cairo_image_surface_get_width(shown.image.get()), c.width * c.deviceScale) << c.scale;
    EXPECT_EQ(cairo_image_surface_get_height(shown.image.get()), c.height * c.deviceScale)
        << c.scale;
    EXPECT_EQ(deviceScale, c.deviceScale);
    EXPECT_EQ(shown.hotspotX, c.hotspotX);
    EXPECT_EQ(shown.hotspotY, c.hotspotY);
    // The opaque square's first pixel (14, 15) lands at its place, enlarged.
    const int s = c.deviceScale, left = c.width == 32 ? 0 : 9, top = c.width == 32 ? 0 : 11;
    EXPECT_EQ(pixel(shown.image.get(), (14 - left) * s, (15 - top) * s),
              pixel(cursor.image.get(), 14, 15));
  }
}

}  // namespace
}  // namespace tibbo::platform
