/*
 * Makes and inspects JPEG files for tests using the fixtures' libjpeg helpers. readJpegHeader
 * pairs a JpegErrorTrap with a decompressor, so a libjpeg error returns through readHeader's
 * setjmp and becomes an empty result. makeJpeg turns a refused encoding into a failure of the
 * running test, and withClaimedSize rewrites the size fields of the first baseline frame header.
 */
#include "tests/fakes/jpeg_fixtures.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <string>

#include "tests/fixtures/hostile_jpegs.h"
#include "tests/fixtures/jpeg_error_trap.h"

namespace tibbo::testing {
namespace {

struct Decompression {
  fixtures::JpegErrorTrap trap;
  jpeg_decompress_struct info{};
};

// The escape is set before the first libjpeg call, so an error raised while creating the
// decompressor or reading the header lands here and the answer is false.
bool readHeader(Decompression& d, ByteView jpeg) {
  if (setjmp(d.trap.escape) != 0) return false;
  jpeg_create_decompress(&d.info);
  jpeg_mem_src(&d.info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  return jpeg_read_header(&d.info, TRUE) == JPEG_HEADER_OK;
}

}  // namespace

Bytes makeJpeg(int width, int height, int quality) {
  std::string refusal;
  Bytes jpeg = fixtures::makeJpeg(width, height, false, 0, quality, &refusal);
  if (jpeg.empty())
    ADD_FAILURE() << "libjpeg made no " << width << " by " << height << " JPEG: " << refusal;
  return jpeg;
}

Bytes withClaimedSize(Bytes jpeg, int width, int height) {
  // The baseline frame header: FF C0, length (2), precision (1), height (2), width (2).
  for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      // Sizes are big-endian: a height of 300 (0x012C) writes 0x01, then 0x2C.
      jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(height);
      jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(width);
      break;
    }
  }
  return jpeg;
}

std::optional<JpegHeader> readJpegHeader(ByteView jpeg) {
  Decompression d;
  d.info.err = d.trap.install();
  std::optional<JpegHeader> header;
  if (readHeader(d, jpeg)) {
    header = JpegHeader{static_cast<int>(d.info.image_width), static_cast<int>(d.info.image_height),
                        d.info.progressive_mode != 0};
  }
  jpeg_destroy_decompress(&d.info);
  return header;
}

}  // namespace tibbo::testing
