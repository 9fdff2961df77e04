#pragma once
// JPEG bytes to a picture the stage can paint, within a budget fitted to the stage.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/bytes.h"

namespace tibbo::platform {

struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Picture = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// The budget. The stage is 318 by 478 and its pictures are 320 by 480; a picture more
// than twice as wide or tall is refused after reading its header, before anything is
// allocated for it. Progressive pictures may not have more scans than a normal encoder
// writes with room to spare, and libjpeg may not hold more working memory than a
// progressive picture of the largest accepted size needs.
inline constexpr int maxPictureWidth = 640;
inline constexpr int maxPictureHeight = 960;
inline constexpr int maxProgressiveScans = 64;
inline constexpr long maxDecoderMemoryBytes = 6l << 20;

// Keeps one libjpeg decompressor for all the pictures it decodes.
class JpegDecoder {
 public:
  JpegDecoder();
  ~JpegDecoder();
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;

  // Decodes a whole JPEG into an opaque RGB24 picture at its natural size. When `reuse` is
  // an RGB24 picture of exactly that size, the new picture is decoded into it instead of
  // a new one. Empty, truncated, corrupt or over-budget input gives no picture (and
  // `reuse` is released).
  Picture decode(ByteView jpeg, Picture reuse = nullptr);

  struct Decompressor;  // libjpeg's state; defined where it is used

 private:
  std::unique_ptr<Decompressor> decompressor_;
};

// One picture with a decoder of its own, for callers that decode once.
Picture decodeJpegPicture(const std::uint8_t* bytes, std::size_t size);

}  // namespace tibbo::platform
