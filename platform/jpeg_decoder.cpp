#include "platform/jpeg_decoder.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE
#include <string>

#include <jpeglib.h>

namespace tibbo::platform {

struct JpegDecoder::Decompressor {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  jpeg_progress_mgr progress{};
  std::jmp_buf escape{};
  bool damaged = false;
  std::string refusal;
};

namespace {

using Decompressor = JpegDecoder::Decompressor;

// The error manager is the first member, so libjpeg's pointer to it leads back to us.
Decompressor& decompressorOf(j_common_ptr info) {
  return *reinterpret_cast<Decompressor*>(reinterpret_cast<char*>(info->err) -
                                          offsetof(Decompressor, errors));
}

// libjpeg's own words for what it found, after ours.
void keepMessage(j_common_ptr info, const char* ours) {
  char message[JMSG_LENGTH_MAX] = {};
  info->err->format_message(info, message);
  std::string& refusal = decompressorOf(info).refusal;
  if (refusal.empty()) refusal = std::string(ours) + " (" + message + ")";
}

[[noreturn]] void onFatalError(j_common_ptr info) {
  keepMessage(info, "it is not a JPEG picture the pet can decode");
  std::longjmp(decompressorOf(info).escape, 1);
}

// Level -1 is a warning about damaged data (a truncated file among them): such a frame
// would show grey or garbage, so it counts as undecodable.
void onMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  decompressorOf(info).damaged = true;
  keepMessage(info, "it is damaged");
}

// An absurd number of scans is a way to burn CPU with a small file.
void onProgress(j_common_ptr info) {
  if (info->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > maxProgressiveScans) {
    decompressorOf(info).refusal = "it has more scans than any picture needs";
    std::longjmp(decompressorOf(info).escape, 1);
  }
}

// Kept out of the function that calls setjmp, so that no local needs to survive a longjmp.
bool decodeInto(Decompressor& d, ByteView jpeg, const PixelDestination& destination) {
  jpeg_decompress_struct& info = d.info;
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    d.refusal = "it has no picture";
    return false;
  }
  if (info.image_width == 0 || info.image_height == 0 ||
      info.image_width > static_cast<unsigned>(maxPictureWidth) ||
      info.image_height > static_cast<unsigned>(maxPictureHeight)) {
    d.refusal = "it is " + std::to_string(info.image_width) + " by " +
                std::to_string(info.image_height) + " pixels, larger than " +
                std::to_string(maxPictureWidth) + " by " + std::to_string(maxPictureHeight);
    return false;
  }
  info.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&info);
  const PixelRows rows =
      destination(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  if (rows.first == nullptr) {
    d.refusal = "there was no room for its pixels";
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rows.first + static_cast<std::ptrdiff_t>(info.output_scanline) * rows.stride;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) {
      if (d.refusal.empty()) d.refusal = "it ends before its last row";
      return false;
    }
  }
  jpeg_finish_decompress(&info);
  return !d.damaged;
}

// libjpeg's errors come back here by longjmp; nothing local lives across it.
bool decodeGuarded(Decompressor& d, ByteView jpeg, const PixelDestination& destination) {
  if (setjmp(d.escape) != 0) return false;
  return decodeInto(d, jpeg, destination);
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

const std::string& JpegDecoder::refusal() const { return decompressor_->refusal; }

bool JpegDecoder::decodeInto(ByteView jpeg, const PixelDestination& destination) {
  Decompressor& d = *decompressor_;
  d.refusal.clear();
  if (jpeg.empty()) {
    d.refusal = "it is empty";
    return false;
  }
  d.damaged = false;
  const bool decoded = decodeGuarded(d, jpeg, destination);
  // Ready for the next picture, whether this one finished or not.
  jpeg_abort_decompress(&d.info);
  return decoded;
}

}  // namespace tibbo::platform
