// Every frame the pet may show is in the build's animations folder under the name data/
// gives it, decodes, and is a baseline JPEG of the stage picture's size; every action
// starts and ends on the resting cat the idle blink shows, so nothing jumps between them;
// the whole set stays small enough to ship. The pictures carried inside the program have
// the sizes data/ gives them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "data/action_table.h"
#include "data/body_regions.h"
#include "data/embedded.h"
#include "data/frame_names.h"
#include "data/picture_sizes.h"
#include "platform/files.h"
#include "platform/linux/jpeg_picture.h"
#include "tests/fakes/jpeg_fixtures.h"

namespace tibbo {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t maxTotalBytes = 25u * 1000u * 1000u;

const std::string animations = TIBBO_ANIMATIONS_DIR "/";

// Empty when the bytes are a good stage picture, otherwise what is wrong with them.
std::string checkStagePicture(ByteView bytes) {
  if (bytes.empty()) return "missing or empty";
  const std::optional<testing::JpegHeader> header = testing::readJpegHeader(bytes);
  if (!header) return "no JPEG header";
  if (header->progressive) return "progressive, not baseline";
  platform::Picture picture = platform::decodeJpegPicture(bytes.data(), bytes.size());
  if (!picture) return "does not decode";
  if (cairo_image_surface_get_width(picture.get()) != data::stagePictureWidth ||
      cairo_image_surface_get_height(picture.get()) != data::stagePictureHeight)
    return "not the stage picture's size";
  return {};
}

std::string checkFrame(const std::string& name) {
  return checkStagePicture(platform::readFile(animations + name).bytes);
}

TEST(GeneratedFrames, BlinkFramesAreStagePictures) {
  for (auto name : data::blinkFrames) EXPECT_EQ(checkFrame(std::string(name)), "") << name;
}

TEST(GeneratedFrames, EverySeriesIsCompleteAndDecodes) {
  for (const data::ActionRow& action : data::actionTable) {
    for (int frame = 1; frame <= action.frameCount; ++frame) {
      const std::string name = data::actionFrameName(action.framePrefix, frame);
      EXPECT_EQ(checkFrame(name), "") << name;
    }
    const std::string beyond =
        animations + data::actionFrameName(action.framePrefix, action.frameCount + 1);
    EXPECT_FALSE(platform::fileExists(beyond)) << "a frame past the end: " << beyond;
  }
}

// The idle blink starts from its first frame, so an action that starts or ends on anything
// else would make the cat jump as it begins or finishes.
TEST(GeneratedFrames, EveryActionStartsAndEndsOnTheRestingFrameOfTheBlink) {
  const Bytes resting = platform::readFile(animations + std::string(data::blinkFrames[0])).bytes;
  ASSERT_FALSE(resting.empty());
  for (const data::ActionRow& action : data::actionTable) {
    for (const int frame : {1, action.frameCount}) {
      const std::string name = data::actionFrameName(action.framePrefix, frame);
      EXPECT_TRUE(platform::readFile(animations + name).bytes == resting)
          << name << " is not the same file as " << data::blinkFrames[0];
    }
  }
}

// The eyes' green in a frame: pixels inside the two eye regions whose green clearly leads.
int irisPixels(const std::string& name) {
  const Bytes bytes = platform::readFile(animations + name).bytes;
  const platform::Picture picture = platform::decodeJpegPicture(bytes.data(), bytes.size());
  if (!picture) return -1;
  cairo_surface_flush(picture.get());
  const unsigned char* pixels = cairo_image_surface_get_data(picture.get());
  const int stride = cairo_image_surface_get_stride(picture.get());
  int count = 0;
  for (const int eye : {11, 12}) {
    const data::BodyRegion& region = *data::findRegion(eye);
    for (int y = region.top + 1; y < region.bottom; ++y) {
      for (int x = region.left + 1; x < region.right; ++x) {
        std::uint32_t argb = 0;
        std::memcpy(&argb, pixels + y * stride + x * 4, sizeof argb);
        const int r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
        if (g > r + 30 && g > b + 40) ++count;
      }
    }
  }
  return count;
}

// The cat blinks and then rests with its eyes open: the frame that stays up for the two
// seconds' rest must not be the shut one, or the idle cat would seem to doze.
TEST(GeneratedFrames, TheBlinkShutsTheEyesBrieflyAndTheRestShowsThemOpen) {
  const int resting = irisPixels(std::string(data::blinkFrames[0]));
  const int shut = irisPixels(std::string(data::blinkFrames[1]));
  const int rest = irisPixels(std::string(data::blinkFrames[2]));
  ASSERT_GT(resting, 150) << "no green eyes in the resting frame";
  EXPECT_LT(shut, resting / 20) << "the blink frame's eyes are not shut";
  EXPECT_GT(rest, resting * 8 / 10) << "the rest frame's eyes are not open";
  EXPECT_NE(platform::readFile(animations + std::string(data::blinkFrames[2])).bytes,
            platform::readFile(animations + std::string(data::blinkFrames[0])).bytes)
      << "the rest looks exactly like the resting frame: the eyes never move";
}

TEST(GeneratedFrames, AllFramesTogetherStayUnder25Megabytes) {
  std::uintmax_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(animations))
    if (entry.is_regular_file()) total += entry.file_size();
  EXPECT_LT(total, maxTotalBytes);
}

TEST(CarriedPictures, TheStageBackgroundAndTheIconHaveTheirSizes) {
  EXPECT_EQ(checkStagePicture(ByteView(data::stageBackgroundJpeg, data::stageBackgroundJpegSize)),
            "");
  EXPECT_EQ(data::petIconRgbSize, data::iconRgbBytes);
}

}  // namespace
}  // namespace tibbo
