// The twelve pointer pictures the program carries: real cursor files of the agreed shape,
// each a small picture near the middle with its hotspot on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "data/embedded.h"
#include "data/pointer_pictures.h"
#include "platform/linux/cursor_picture.h"

namespace tibbo {
namespace {

// Reads a little-endian 32-bit value. The top byte is cast first so that shifting a byte of 0x80
// or more by 24 cannot overflow a signed int.
std::uint32_t le32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
unsigned le16(const std::uint8_t* p) { return p[0] | p[1] << 8; }

// Walks each carried cursor file by byte offsets: a reserved 0, type 2, one image, a 128 by 128
// entry and the hotspot, then the bitmap header found through the offset stored at byte 18.
TEST(GeneratedPointers, AreCarriedCursorFilesOfOneEightBitImage) {
  for (const data::PointerPicture& picture : data::pointerPictures) {
    SCOPED_TRACE(std::string(picture.name));
    const auto file = data::pointerPictureFile(picture.number);
    ASSERT_EQ(file.size(), data::pointerPictureFileBytes);
    const std::uint8_t* head = file.data() - 8;  // the carried file's head
    // The eight bytes before the view hold a 32-bit 1 and then the file's length, so reading
    // before data() needs pointerPictureFile to return a view that sits inside a larger carried
    // block.
    EXPECT_EQ(le32(head), 1u);
    EXPECT_EQ(le32(head + 4), data::pointerPictureFileBytes);
    const std::uint8_t* f = file.data();
    EXPECT_EQ(le16(f), 0u);
    EXPECT_EQ(le16(f + 2), 2u) << "a cursor, not an icon";
    EXPECT_EQ(le16(f + 4), 1u) << "one image";
    EXPECT_EQ(f[6], 128);
    EXPECT_EQ(f[7], 128);
    EXPECT_EQ(le16(f + 10), static_cast<unsigned>(picture.hotspotX));
    EXPECT_EQ(le16(f + 12), static_cast<unsigned>(picture.hotspotY));
    const std::uint8_t* bitmap = f + le32(f + 18);
    EXPECT_EQ(le32(bitmap + 4), 128u);
    // The height is twice the 128-pixel width because the colour image and its mask are stacked.
    EXPECT_EQ(le32(bitmap + 8), 256u) << "image and mask";
    EXPECT_EQ(le16(bitmap + 14), 8u) << "8 bits per pixel";
  }
  // Numbers 0 and 13, one on each side of the carried range, give an empty view.
  EXPECT_TRUE(data::pointerPictureFile(0).empty());
  EXPECT_TRUE(data::pointerPictureFile(13).empty());
}

// Decodes each picture with the program's own cursor reader and finds the bounding box of its
// non-transparent pixels. It also keeps every pixel so that two identical pictures are caught.
TEST(GeneratedPointers, EachIsASmallDistinctPictureNearTheMiddleWithTheHotspotOnIt) {
  std::set<std::vector<std::uint32_t>> seen;
  for (const data::PointerPicture& picture : data::pointerPictures) {
    SCOPED_TRACE(std::string(picture.name));
    const platform::CursorPicture cursor =
        platform::readCursorFile(data::pointerPictureFile(picture.number));
    ASSERT_TRUE(cursor);
    cairo_surface_t* image = cursor.image.get();
    ASSERT_EQ(cairo_image_surface_get_width(image), data::pointerPictureSide);
    EXPECT_EQ(cursor.hotspotX, picture.hotspotX);
    EXPECT_EQ(cursor.hotspotY, picture.hotspotY);

    const int side = data::pointerPictureSide;
    const auto* pixels =
        reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image));
    // Cairo's stride is in bytes, so dividing by four turns it into a count of 32-bit pixels for
    // indexing the uint32 view.
    const int stride = cairo_image_surface_get_stride(image) / 4;
    // Points outside the picture count as transparent, so the 3 by 3 probe around a hotspot at an
    // edge cannot read out of bounds. Alpha is the top byte of cairo's ARGB32 pixel.
    const auto opaque = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < side && y < side && (pixels[y * stride + x] >> 24) != 0;
    };
    // A fully transparent picture leaves the box inverted: width becomes -1 - side + 1 = -side,
    // and the size check fails.
    int left = side, right = -1, top = side, bottom = -1;
    std::vector<std::uint32_t> all;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        all.push_back(pixels[y * stride + x]);
        if (!opaque(x, y)) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    const int width = right - left + 1, height = bottom - top + 1;
    EXPECT_GE(std::max(width, height), 17);
    EXPECT_LE(std::max(width, height), 24);
    // The box's centre, found with integer halving, may lie at most 20 pixels from the picture's
    // centre on each axis.
    EXPECT_LE(std::abs((left + right) / 2 - side / 2), 20);
    EXPECT_LE(std::abs((top + bottom) / 2 - side / 2), 20);
    bool onThePicture = false;
    // The hotspot counts as on the picture when it or any of its eight neighbours is opaque.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        onThePicture |= opaque(picture.hotspotX + dx, picture.hotspotY + dy);
    EXPECT_TRUE(onThePicture) << "the hotspot lies on the picture";
    // insert returns false when an identical pixel vector is already in the set, which means two
    // pictures are the same.
    EXPECT_TRUE(seen.insert(all).second) << "the same as another picture";
  }
}

}  // namespace
}  // namespace tibbo
