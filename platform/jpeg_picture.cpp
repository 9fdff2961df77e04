#include "platform/jpeg_picture.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>

namespace tibbo::platform {

struct JpegDecoder::Decompressor {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  jpeg_progress_mgr progress{};
  std::jmp_buf escape{};
  bool damaged = false;
  cairo_surface_t* target = nullptr;  // kept here so that it survives a longjmp
};

namespace {

using Decompressor = JpegDecoder::Decompressor;

// The error manager is the first member, so libjpeg's pointer to it leads back to us.
Decompressor& decompressorOf(j_common_ptr info) {
  return *reinterpret_cast<Decompressor*>(reinterpret_cast<char*>(info->err) -
                                          offsetof(Decompressor, errors));
}

[[noreturn]] void onFatalError(j_common_ptr info) { std::longjmp(decompressorOf(info).escape, 1); }

// Level -1 is a warning about damaged data (a truncated file among them): such a frame
// would show grey or garbage, so it counts as undecodable.
void onMessage(j_common_ptr info, int level) {
  if (level < 0) decompressorOf(info).damaged = true;
}

// An absurd number of scans is a way to burn CPU with a small file.
void onProgress(j_common_ptr info) {
  if (info->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > maxProgressiveScans)
    std::longjmp(decompressorOf(info).escape, 1);
}

bool fits(cairo_surface_t* surface, JDIMENSION width, JDIMENSION height) {
  return surface != nullptr && cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24 &&
         cairo_image_surface_get_width(surface) == static_cast<int>(width) &&
         cairo_image_surface_get_height(surface) == static_cast<int>(height);
}

// Kept out of the function that calls setjmp, so that no local needs to survive a longjmp.
bool decodeInto(Decompressor& d, ByteView jpeg) {
  jpeg_decompress_struct& info = d.info;
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  if (info.image_width == 0 || info.image_height == 0 ||
      info.image_width > static_cast<unsigned>(maxPictureWidth) ||
      info.image_height > static_cast<unsigned>(maxPictureHeight))
    return false;
  // Cairo's RGB24 is one 32-bit word per pixel, which in memory reads B, G, R, X here.
  info.out_color_space = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? JCS_EXT_BGRX : JCS_EXT_XRGB;
  jpeg_start_decompress(&info);
  if (!fits(d.target, info.output_width, info.output_height)) {
    if (d.target != nullptr) cairo_surface_destroy(d.target);
    d.target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(info.output_width),
                                          static_cast<int>(info.output_height));
    if (cairo_surface_status(d.target) != CAIRO_STATUS_SUCCESS) return false;
  }
  cairo_surface_flush(d.target);
  unsigned char* data = cairo_image_surface_get_data(d.target);
  const int stride = cairo_image_surface_get_stride(d.target);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = data + static_cast<std::ptrdiff_t>(info.output_scanline) * stride;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(&info);
  cairo_surface_mark_dirty(d.target);
  return !d.damaged;
}

// libjpeg's errors come back here by longjmp; nothing local lives across it.
bool decodeGuarded(Decompressor& d, ByteView jpeg) {
  if (setjmp(d.escape) != 0) return false;
  return decodeInto(d, jpeg);
}

}  // namespace

JpegDecoder::JpegDecoder() : decompressor_(std::make_unique<Decompressor>()) {
  Decompressor& d = *decompressor_;
  d.info.err = jpeg_std_error(&d.errors);
  d.errors.error_exit = onFatalError;
  d.errors.emit_message = onMessage;
  d.progress.progress_monitor = onProgress;
  jpeg_create_decompress(&d.info);  // only fails when memory runs out, which ends the program
  d.info.progress = &d.progress;
  // Progressive pictures keep all their coefficients while the scans arrive; with no
  // backing store, asking for more than this is an error instead of an allocation.
  d.info.mem->max_memory_to_use = maxDecoderMemoryBytes;
}

JpegDecoder::~JpegDecoder() { jpeg_destroy_decompress(&decompressor_->info); }

Picture JpegDecoder::decode(ByteView jpeg, Picture reuse) {
  if (jpeg.empty()) return nullptr;
  Decompressor& d = *decompressor_;
  d.damaged = false;
  d.target = reuse.release();
  const bool decoded = decodeGuarded(d, jpeg);
  // Ready for the next picture, whether this one finished or not.
  jpeg_abort_decompress(&d.info);
  cairo_surface_t* target = d.target;
  d.target = nullptr;
  if (!decoded) {
    if (target != nullptr) cairo_surface_destroy(target);
    return nullptr;
  }
  return Picture(target);
}

Picture decodeJpegPicture(const std::uint8_t* bytes, std::size_t size) {
  if (bytes == nullptr || size == 0) return nullptr;
  JpegDecoder decoder;
  return decoder.decode(ByteView(bytes, size));
}

}  // namespace tibbo::platform
