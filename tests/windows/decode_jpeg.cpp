// Decodes JPEG files as the stage does (libjpeg's defaults, four bytes a pixel, B G R X) and
// writes each one's pixels beside it, for scripts/windows/check-jpeg-decoder.sh to compare
// the cross-built libjpeg-turbo under Wine with Linux's:
//   decode_jpeg <file.jpg>...   writes <file.jpg>.bgrx: width, height (32-bit little-endian
//                               numbers), then the rows; or <file.jpg>.refused: libjpeg's
//                               message.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "tests/fixtures/jpeg_error_trap.h"

namespace {

bool writeFile(const std::string& path, const tibbo::Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

// The pixels with their size in front, or libjpeg's message in `refusal`.
tibbo::Bytes decode(const tibbo::Bytes& jpeg, std::string& refusal) {
  tibbo::fixtures::JpegErrorTrap trap;
  jpeg_decompress_struct info{};
  info.err = trap.install();
  tibbo::Bytes out;
  if (setjmp(trap.escape)) {
    refusal = trap.message;
    jpeg_destroy_decompress(&info);
    return {};
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&info);
  out.resize(8 + static_cast<std::size_t>(info.output_width) * info.output_height * 4);
  tibbo::storeLittleEndian32(out, 0, info.output_width);
  tibbo::storeLittleEndian32(out, 4, info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row =
        out.data() + 8 + static_cast<std::size_t>(info.output_scanline) * info.output_width * 4;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: decode_jpeg <file.jpg>...\n");
    return 2;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    std::ifstream file(path, std::ios::binary);
    const tibbo::Bytes jpeg((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    std::string refusal;
    const tibbo::Bytes pixels = decode(jpeg, refusal);
    const bool written =
        pixels.empty() ? writeFile(path + ".refused", tibbo::Bytes(refusal.begin(), refusal.end()))
                       : writeFile(path + ".bgrx", pixels);
    if (!written) {
      std::fprintf(stderr, "decode_jpeg: cannot write beside %s\n", path.c_str());
      status = 1;
    }
  }
  return status;
}
