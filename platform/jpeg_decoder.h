#pragma once
// JPEG bytes to 32-bit pixels, within a budget fitted to the stage. Where the pixels go is the
// caller's: a cairo surface on Linux, a DIB section on Windows. Both keep a pixel as one
// 32-bit word that reads B, G, R, X in memory, which is what the decoder writes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/bytes.h"

namespace tibbo::platform {

// The budget. The stage is 318 by 478 and its pictures are 320 by 480; a picture more
// than twice as wide or tall is refused after reading its header, before anything is
// allocated for it. Progressive pictures may not have more scans than a normal encoder
// writes with room to spare, and libjpeg may not hold more working memory than a
// progressive picture of the largest accepted size needs.
inline constexpr int maxPictureWidth = 640;
inline constexpr int maxPictureHeight = 960;
inline constexpr int maxProgressiveScans = 64;
inline constexpr long maxDecoderMemoryBytes = 6l << 20;

// Rows of 32-bit pixels: the first row and the distance in bytes from one row to the next.
struct PixelRows {
  std::uint8_t* first = nullptr;
  std::ptrdiff_t stride = 0;
};
// Asked once the picture's size is known and within the budget; rows with a null `first`
// refuse the picture.
using PixelDestination = std::function<PixelRows(int width, int height)>;

// Keeps one libjpeg decompressor for all the pictures it decodes.
class JpegDecoder {
 public:
  JpegDecoder();
  ~JpegDecoder();
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;

  // Decodes a whole JPEG at its natural size into the rows the destination gives. False for
  // empty, truncated, corrupt or over-budget input, or when the destination refused; rows
  // already given may then hold part of a picture.
  bool decodeInto(ByteView jpeg, const PixelDestination& destination);

  // Why the last decodeInto() gave false, in a few words for a person; empty after a
  // picture that decoded.
  const std::string& refusal() const;

  struct Decompressor;  // libjpeg's state; defined where it is used

 private:
  std::unique_ptr<Decompressor> decompressor_;
};

}  // namespace tibbo::platform
