// The JPEG fixtures report libjpeg's refusals to the test at hand; with libjpeg's own
// error handler the first refusal would end the whole test program.
#include "tests/fakes/jpeg_fixtures.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

namespace tibbo::testing {
namespace {

TEST(JpegFixtures, AJpegLibjpegRefusesFailsTheTestAndComesBackEmpty) {
  const struct { int width, height; } refused[] = {{0, 16}, {16, 0}, {70000, 16}};
  for (const auto& size : refused) {
    Bytes jpeg{0xFF};
    EXPECT_NONFATAL_FAILURE(jpeg = makeJpeg(size.width, size.height), "libjpeg made no");
    EXPECT_TRUE(jpeg.empty()) << size.width << " by " << size.height;
  }
}

TEST(JpegFixtures, HeaderGivesTheSizeOfAMadeFileAndNothingForDamagedOnes) {
  const Bytes good = makeJpeg(48, 32);
  const std::optional<JpegHeader> header = readJpegHeader(good);
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->width, 48);
  EXPECT_EQ(header->height, 32);
  EXPECT_FALSE(header->progressive);

  const struct {
    const char* what;
    Bytes bytes;
  } damaged[] = {
      {"empty", {}},
      {"not a JPEG", {'G', 'I', 'F', '8', '9', 'a'}},
      {"cut after its first marker", Bytes(good.begin(), good.begin() + 2)},
  };
  for (const auto& file : damaged)
    EXPECT_FALSE(readJpegHeader(file.bytes).has_value()) << file.what;
}

}  // namespace
}  // namespace tibbo::testing
