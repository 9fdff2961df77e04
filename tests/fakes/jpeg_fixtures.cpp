#include "tests/fakes/jpeg_fixtures.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace tibbo::testing {
namespace {

// libjpeg's own error handler ends the program. This one jumps back to the setjmp in the
// function that started the work, which then tells its caller; C++ exceptions must not
// pass through libjpeg's C frames, a longjmp may.
struct ErrorTrap {
  jpeg_error_mgr errors{};  // first, so libjpeg's pointer to it leads back to the trap
  std::jmp_buf escape{};
  char message[JMSG_LENGTH_MAX] = "";

  jpeg_error_mgr* install() {
    jpeg_std_error(&errors);
    errors.error_exit = [](j_common_ptr info) {
      auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
      (*info->err->format_message)(info, trap->message);
      std::longjmp(trap->escape, 1);
    };
    return &errors;
  }
};

// Everything that must outlive a jump out of libjpeg lives here, in the caller's frame,
// and the functions that call setjmp keep no locals of their own that a jump would skip.
struct Compression {
  ErrorTrap trap;
  jpeg_compress_struct info{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  Bytes row;
};

struct Decompression {
  ErrorTrap trap;
  jpeg_decompress_struct info{};
};

// False when libjpeg gave up; the trap's message says why.
bool compressGradient(Compression& c, int width, int height, int quality) {
  if (setjmp(c.trap.escape) != 0) return false;
  jpeg_create_compress(&c.info);
  jpeg_mem_dest(&c.info, &c.buffer, &c.size);
  c.info.image_width = static_cast<JDIMENSION>(width);
  c.info.image_height = static_cast<JDIMENSION>(height);
  c.info.input_components = 3;
  c.info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c.info);
  jpeg_set_quality(&c.info, quality, TRUE);
  jpeg_start_compress(&c.info, TRUE);
  c.row.resize(static_cast<std::size_t>(width) * 3);
  while (c.info.next_scanline < c.info.image_height) {
    for (int x = 0; x < width; ++x) {
      c.row[x * 3 + 0] = static_cast<std::uint8_t>(x * 255 / width);
      c.row[x * 3 + 1] =
          static_cast<std::uint8_t>(c.info.next_scanline * 255 / c.info.image_height);
      c.row[x * 3 + 2] = 128;
    }
    JSAMPROW rows[1] = {c.row.data()};
    jpeg_write_scanlines(&c.info, rows, 1);
  }
  jpeg_finish_compress(&c.info);
  return true;
}

bool readHeader(Decompression& d, ByteView jpeg) {
  if (setjmp(d.trap.escape) != 0) return false;
  jpeg_create_decompress(&d.info);
  jpeg_mem_src(&d.info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  return jpeg_read_header(&d.info, TRUE) == JPEG_HEADER_OK;
}

}  // namespace

Bytes makeJpeg(int width, int height, int quality) {
  Compression c;
  c.info.err = c.trap.install();
  const bool made = compressGradient(c, width, height, quality);
  Bytes jpeg;
  if (made) jpeg.assign(c.buffer, c.buffer + c.size);
  jpeg_destroy_compress(&c.info);  // also after a failed jpeg_create_compress: it checks
  std::free(c.buffer);
  if (!made)
    ADD_FAILURE() << "libjpeg made no " << width << " by " << height << " JPEG: " << c.trap.message;
  return jpeg;
}

Bytes withClaimedSize(Bytes jpeg, int width, int height) {
  // The baseline frame header: FF C0, length (2), precision (1), height (2), width (2).
  for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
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
