#pragma once
// JPEG bytes to a cairo picture the stage can paint, within the decoder's budget.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include <string>
#include "common/bytes.h"

#include "platform/jpeg_decoder.h"

namespace tibbo::platform {

struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Picture = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// One JpegDecoder, decoding into cairo image surfaces.
class PictureDecoder {
 public:
  // Decodes a whole JPEG into an opaque RGB24 picture at its natural size. When `reuse` is
  // an RGB24 picture of exactly that size, the new picture is decoded into it instead of
  // a new one. Empty, truncated, corrupt or over-budget input gives no picture (and
  // `reuse` is released).
  Picture decode(ByteView jpeg, Picture reuse = nullptr);

  // Why the last decode() gave nothing.
  const std::string& refusal() const { return decoder_.refusal(); }

 private:
  JpegDecoder decoder_;
};

// One picture with a decoder of its own, for callers that decode once.
Picture decodeJpegPicture(const std::uint8_t* bytes, std::size_t size);

}  // namespace tibbo::platform
