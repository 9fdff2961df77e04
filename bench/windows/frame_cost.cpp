// One frame of the pet on Windows: read the file, decode it into a DIB section, paint it on a
// stage-sized bitmap, as the stage does; beside a bare libjpeg-turbo decode of the same bytes.
// Prints each figure's min/median/max in microseconds over the runs.
//
//   frame_cost.exe <frame.jpg> [runs]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/files.h"
#include "platform/jpeg_decoder.h"
#include "platform/windows/linear_enlarge.h"

namespace {

using Clock = std::chrono::steady_clock;

// The fastest, middle and slowest of one set of timed runs, in microseconds as time() fills it.
struct Spread {
  double min, median, max;
};

// Each call to `once` is timed alone on the steady clock, and the list is sorted. The median is
// the element at size / 2, the upper middle for an even count: four runs {10, 12, 15, 40} give 15.
// main keeps runs at least 1, so front() and back() exist.
Spread time(int runs, const std::function<void()>& once) {
  std::vector<double> us;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    once();
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::sort(us.begin(), us.end());
  return {us.front(), us[us.size() / 2], us.back()};
}

// The label is left-aligned in 44 columns so that the figures line up under each other.
void print(const char* what, Spread s) {
  std::printf("%-44s median %8.1f us (min %.1f, max %.1f)\n", what, s.median, s.min, s.max);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: frame_cost.exe <frame.jpg> [runs]\n");
    return 2;
  }
  const std::string path = argv[1];
  // atoi gives 0 for text that is not a number, which the max turns into a single run; 200 runs
  // without the argument.
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;

  // The stage is a 320 by 480 bitmap compatible with the screen, and every frame is painted onto
  // it at (1, 1).
  HDC screen = GetDC(nullptr);
  HDC stage = CreateCompatibleDC(screen);
  HBITMAP stageBitmap = CreateCompatibleBitmap(screen, 320, 480);
  SelectObject(stage, stageBitmap);
  HDC source = CreateCompatibleDC(screen);
  tibbo::platform::JpegDecoder decoder;
  // These outlive the first timing: the paint and 150 % timings below reuse this DIB section and
  // the pixels the last run decoded into it.
  HBITMAP frame = nullptr;
  void* bits = nullptr;
  int frameWidth = 0, frameHeight = 0;
  bool failed = false;
  const Spread pet = time(runs, [&] {
    const tibbo::Bytes bytes = tibbo::platform::readFile(path).bytes;
    const bool decoded = decoder.decodeInto(bytes, [&](int width, int height) {
      // The decoder asks for a destination once it knows the size, and the DIB section is only
      // remade when that size changes, so runs after the first reuse it.
      if (frame == nullptr || width != frameWidth || height != frameHeight) {
        if (frame != nullptr) DeleteObject(frame);
        BITMAPINFO info{};
        // A negative height makes the DIB top-down, so row 0 is the top row, matching the rows of
        // 4 * width bytes handed back.
        info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        frame = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        frameWidth = width, frameHeight = height;
      }
      return tibbo::platform::PixelRows{static_cast<std::uint8_t*>(bits),
                                        4 * std::ptrdiff_t{width}};
    });
    // A failed decode is only recorded and the runs go on; the check comes after timing.
    if (!decoded) failed = true;
    // GDI batches its calls, so the pixels are written before painting starts, and the second
    // flush makes the BitBlt finish inside this run instead of spilling into the next one.
    GdiFlush();
    HGDIOBJ old = SelectObject(source, frame);
    BitBlt(stage, 1, 1, frameWidth, frameHeight, source, 0, 0, SRCCOPY);
    // A bitmap can be selected into only one DC at a time, so the old object is put back each run.
    SelectObject(source, old);
    GdiFlush();
  });
  if (failed) {
    std::fprintf(stderr, "frame_cost: %s did not decode\n", path.c_str());
    return 1;
  }

  // The same from plain memory: decoded into a buffer of our own, painted with StretchDIBits.
  std::vector<std::uint8_t> buffer;
  const Spread fromMemory = time(runs, [&] {
    const tibbo::Bytes bytes = tibbo::platform::readFile(path).bytes;
    decoder.decodeInto(bytes, [&](int width, int height) {
      // For frames of the same size the resize changes nothing after the first run.
      buffer.resize(static_cast<std::size_t>(width) * height * 4);
      frameWidth = width, frameHeight = height;
      return tibbo::platform::PixelRows{buffer.data(), 4 * std::ptrdiff_t{width}};
    });
    BITMAPINFO info{};
    info.bmiHeader = {
        sizeof info.bmiHeader, frameWidth, -frameHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    StretchDIBits(stage, 1, 1, frameWidth, frameHeight, 0, 0, frameWidth, frameHeight,
                  buffer.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    GdiFlush();
  });
  const Spread read = time(runs, [&] { (void)tibbo::platform::readFile(path).bytes; });
  const Spread paint = time(runs, [&] {
    HGDIOBJ old = SelectObject(source, frame);
    BitBlt(stage, 1, 1, frameWidth, frameHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    GdiFlush();
  });

  // At 150 %: the frame enlarged smoothly into a DIB section of its own, then painted.
  HDC wideStage = CreateCompatibleDC(screen);
  // 480 by 720 is the 320 by 480 stage at 150 %.
  HBITMAP wideStageBitmap = CreateCompatibleBitmap(screen, 480, 720);
  SelectObject(wideStage, wideStageBitmap);
  // 150 %, halves rounded up: a width of 320 gives (960 + 1) / 2 = 480, and 213 gives (639 + 1) /
  // 2 = 320.
  const int wideWidth = (frameWidth * 3 + 1) / 2, wideHeight = (frameHeight * 3 + 1) / 2;
  void* wideBits = nullptr;
  BITMAPINFO wideInfo{};
  wideInfo.bmiHeader = {
      sizeof wideInfo.bmiHeader, wideWidth, -wideHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HBITMAP wide = CreateDIBSection(nullptr, &wideInfo, DIB_RGB_COLORS, &wideBits, nullptr, 0);
  const Spread paintWide = time(runs, [&] {
    // Enlarges from `bits`, the DIB section the pet timing decoded into, so it is timed without
    // any decode.
    tibbo::platform::enlargeLinearly(
        {static_cast<std::uint8_t*>(bits), frameWidth, frameHeight, 4 * frameWidth},
        {static_cast<std::uint8_t*>(wideBits), wideWidth, wideHeight, 4 * wideWidth});
    HGDIOBJ old = SelectObject(source, wide);
    BitBlt(wideStage, 2, 2, wideWidth, wideHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    GdiFlush();
  });

  // The bytes are read once, outside the timing, so the bare figure leaves out the file read that
  // the pet's figure includes.
  const tibbo::Bytes bytes = tibbo::platform::readFile(path).bytes;
  std::vector<unsigned char> pixels;
  const Spread bare = time(runs, [&] {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // libjpeg-turbo's BGRX output gives 4 bytes per pixel in the same blue-green-red order as the
    // 32-bit DIB above.
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    const std::size_t stride = info.output_width * 4;
    pixels.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
      // One scanline per call, written straight into its own row of the buffer.
      JSAMPROW row = pixels.data() + info.output_scanline * stride;
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
  });
  print("frame: read + decode + paint (the pet)", pet);
  print("  of which: reading the file", read);
  print("the same, decoded into plain memory", fromMemory);
  print("  of which: painting it on the stage", paint);
  print("painting it at 150 % (enlarged smoothly)", paintWide);
  print("bare libjpeg-turbo decode (reference)", bare);
  // Both ratios compare medians: the pet's frame against the bare decode, and painting at 150 %
  // against painting at 100 %.
  std::printf("ratio (medians): %.2f; painting at 150 %% to at 100 %%: %.2f\n",
              pet.median / bare.median, paintWide.median / paint.median);
  return 0;
}
