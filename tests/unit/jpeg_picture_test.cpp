/*
 * Checks the Linux JPEG path from bytes to a cairo image surface, both through decodeJpegPicture
 * and through a reusable PictureDecoder that enforces size and scan limits and says why it
 * refuses. Test files come from makeJpeg, and withClaimedSize rewrites the dimensions a good file
 * states. A set of named hostile files is checked against a table of expected outcomes. The
 * decoder tests make their calls in order on one decoder, so they also show that earlier results,
 * failures included, do not disturb later ones.
 */
#include "platform/linux/jpeg_picture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/fakes/jpeg_fixtures.h"
#include "tests/fixtures/hostile_jpegs.h"

namespace tibbo::platform {
namespace {

using testing::makeJpeg;
using testing::withClaimedSize;

// A 64 by 128 file must come back at exactly that size, unscaled, in RGB24, cairo's format without
// alpha.
TEST(JpegPicture, DecodesAtNaturalSizeAndOpaque) {
  const Bytes jpeg = makeJpeg(64, 128);
  Picture picture = decodeJpegPicture(jpeg.data(), jpeg.size());
  ASSERT_TRUE(picture);
  EXPECT_EQ(cairo_image_surface_get_width(picture.get()), 64);
  EXPECT_EQ(cairo_image_surface_get_height(picture.get()), 128);
  EXPECT_EQ(cairo_image_surface_get_format(picture.get()), CAIRO_FORMAT_RGB24);
  // Red grows from left to right and green from top to bottom; blue is low in this square
  // of the checkerboard. Strong red with little green and blue puts each channel in place.
  const auto* data = cairo_image_surface_get_data(picture.get());
  // RGB24 keeps each pixel as a native 32-bit word with red in bits 16 to 23, green in 8 to 15 and
  // blue in 0 to 7. Rows are stride bytes apart, which may be more than width times four.
  const auto pixel = [&](int x, int y) {
    return *reinterpret_cast<const std::uint32_t*>(
        data + y * cairo_image_surface_get_stride(picture.get()) + x * 4);
  };
  // Pixel 60,12 lies near the right edge and the top, so red should be high and green low. Swapped
  // red and blue would fail the first and third checks.
  EXPECT_GT((pixel(60, 12) >> 16) & 0xFF, 200u) << "red in the red channel";
  EXPECT_LT((pixel(60, 12) >> 8) & 0xFF, 60u) << "green in the green channel";
  EXPECT_LT(pixel(60, 12) & 0xFF, 100u) << "blue in the blue channel";
}

TEST(JpegPicture, BadInputGivesNoPicture) {
  const Bytes good = makeJpeg(64, 64);
  struct Case {
    std::string what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"not a JPEG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}},
      {"header only", Bytes(good.begin(), good.begin() + 200)},
      {"truncated", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() * 2 / 3))},
      {"claims 60000 by 60000", withClaimedSize(good, 60000, 60000)},
      {"claims 0 wide", withClaimedSize(good, 0, 64)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(decodeJpegPicture(c.bytes.data(), c.bytes.size())) << c.what;
  }
}

TEST(JpegDecoder, KeepsToItsBudgetOnEveryHostileFile) {
  // Shown, or refused with the start of the reason the decoder gives.
  const std::map<std::string, std::string> refusals = {
      {"normal-frame", ""},
      {"baseline-4096", "it is 4096 by 4096 pixels, larger than 640 by 960"},
      {"progressive-4096", "it is 4096 by 4096 pixels, larger than 640 by 960"},
      {"scans-379", "it has more scans than any picture needs"},
      {"largest-accepted", ""},
      {"dense-largest", ""},
      {"dense-progressive", ""},
      {"junk-tail", ""},
      {"truncated", "it is damaged ("},
  };
  PictureDecoder decoder;
  for (const auto& jpeg : fixtures::hostileJpegs()) {
    // This stops at any fixture without an entry, so a file added to the hostile set must get its
    // expectation here first.
    ASSERT_TRUE(refusals.count(jpeg.name)) << jpeg.name;
    const std::string& refusal = refusals.at(jpeg.name);
    EXPECT_EQ(decoder.decode(jpeg.bytes) != nullptr, refusal.empty()) << jpeg.what;
    // starts_with of an empty prefix is always true, so the second half is what makes an expected
    // success also require an empty refusal.
    EXPECT_TRUE(decoder.refusal().starts_with(refusal) &&
                decoder.refusal().empty() == refusal.empty())
        << jpeg.what << ": " << decoder.refusal();
  }
  // Just inside and just outside the largest size.
  EXPECT_TRUE(decoder.decode(fixtures::makeJpeg(maxPictureWidth, 8)));
  EXPECT_FALSE(decoder.decode(fixtures::makeJpeg(maxPictureWidth + 1, 8)));
  EXPECT_TRUE(decoder.decode(fixtures::makeJpeg(8, maxPictureHeight)));
  EXPECT_FALSE(decoder.decode(fixtures::makeJpeg(8, maxPictureHeight + 1)));
  EXPECT_TRUE(decoder.decode(fixtures::makeJpeg(64, 64, true, maxProgressiveScans)));
  EXPECT_FALSE(decoder.decode(fixtures::makeJpeg(64, 64, true, maxProgressiveScans + 3)));
}

TEST(JpegDecoder, DecodesIntoThePictureItIsGivenWhenTheSizeMatchesAndRecoversFromFailures) {
  PictureDecoder decoder;
  const Bytes first = makeJpeg(32, 48), second = makeJpeg(32, 48, 40), other = makeJpeg(16, 16);
  Picture picture = decoder.decode(first);
  ASSERT_TRUE(picture);
  cairo_surface_t* surface = picture.get();
  // Passing back the previous picture, at the same 32 by 48 size, lets the decoder write into it,
  // so the surface pointer stays the same.
  picture = decoder.decode(second, std::move(picture));
  EXPECT_EQ(picture.get(), surface) << "the same surface, decoded into";
  // A 16 by 16 file does not match the 32 by 48 surface it is given, so a new surface comes back.
  picture = decoder.decode(other, std::move(picture));
  ASSERT_TRUE(picture);
  EXPECT_EQ(cairo_image_surface_get_width(picture.get()), 16);
  EXPECT_FALSE(decoder.decode(Bytes(first.begin(), first.begin() + 300), std::move(picture)));
  const Picture again = decoder.decode(first);
  ASSERT_TRUE(again) << "a failed picture leaves the decoder ready for the next";
  EXPECT_EQ(cairo_image_surface_get_width(again.get()), 32);
}

}  // namespace
}  // namespace tibbo::platform
