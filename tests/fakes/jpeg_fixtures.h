#pragma once
// JPEG files for tests: small ones made on the spot, damaged versions of them, and what a
// file's header says. libjpeg's errors come back as results here; none ends the program.
#include <optional>

#include "common/bytes.h"

namespace tibbo::testing {

// A baseline JPEG of the given size, with the fixtures' picture in it (red from left to
// right, tests/fixtures/hostile_jpegs.h). When libjpeg refuses to make
// it (no pixels, a side over 65500), the running test fails with libjpeg's message and
// the result is empty.
Bytes makeJpeg(int width, int height, int quality = 85);

// The same file with the frame header claiming another size.
Bytes withClaimedSize(Bytes jpeg, int width, int height);

struct JpegHeader {
  int width = 0;
  int height = 0;
  bool progressive = false;
};

// What the file's header says; nothing when libjpeg finds no header in it.
std::optional<JpegHeader> readJpegHeader(ByteView jpeg);

}  // namespace tibbo::testing
