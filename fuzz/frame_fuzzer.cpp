// A frame's way to the stage, as the pet takes it: the file read, the decode into the
// picture the frame before left behind, and the paint onto a stage-sized surface.
#include <cairo.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "data/picture_limits.h"
#include "data/picture_sizes.h"
#include "platform/files.h"
#include "platform/linux/jpeg_picture.h"

namespace {

// The input as a file with a name. A memory file, named through /proc, is a regular file
// to readFile and leaves nothing on disk however the run ends.
class FrameFile {
 public:
  FrameFile() : descriptor_(memfd_create("frame.jpg", MFD_CLOEXEC)) {
    if (descriptor_ < 0) std::abort();
    path_ = "/proc/self/fd/" + std::to_string(descriptor_);
  }
  ~FrameFile() { close(descriptor_); }
  FrameFile(const FrameFile&) = delete;
  FrameFile& operator=(const FrameFile&) = delete;

  const std::string& holding(const std::uint8_t* data, std::size_t size) {
    if (ftruncate(descriptor_, 0) != 0) std::abort();
    if (size > 0 && pwrite(descriptor_, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
    return path_;
  }

 private:
  int descriptor_;
  std::string path_;
};

// The stage's surface; pictures go one pixel in, inside its sunken edge.
class Stage {
 public:
  Stage()
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, tibbo::data::stagePictureWidth,
                                            tibbo::data::stagePictureHeight)),
        cr_(cairo_create(surface_)) {}
  ~Stage() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  void paint(cairo_surface_t* picture) {
    cairo_set_source_surface(cr_, picture, 1, 1);
    cairo_paint(cr_);
    cairo_surface_flush(surface_);
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) std::abort();
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tibbo::platform::Picture;
  // One of each for the whole run, as the stage keeps them from frame to frame.
  static FrameFile file;
  static tibbo::platform::PictureDecoder decoder;
  static Stage stage;
  static Picture previous;

  const tibbo::Bytes bytes =
      tibbo::platform::readFile(file.holding(data, size), tibbo::data::maxFrameFileBytes).bytes;
  Picture picture = decoder.decode(bytes, std::move(previous));
  if (picture) {
    // What the decoder promises of any picture it gives.
    cairo_surface_t* surface = picture.get();
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24 ||
        cairo_image_surface_get_width(surface) > tibbo::platform::maxPictureWidth ||
        cairo_image_surface_get_height(surface) > tibbo::platform::maxPictureHeight)
      std::abort();
    stage.paint(surface);
  }
  previous = std::move(picture);
  return 0;
}
