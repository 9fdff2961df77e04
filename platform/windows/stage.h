#pragma once
// The stage on Windows: a child window with a one-pixel sunken edge, a background picture
// and sprites above it, painted from 32-bit DIB sections through a back buffer (no flicker),
// at the window's scale: pixel for pixel at 1, each pixel enlarged to whole pixels at 2 or 3,
// smoothly at a scale between.
#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "platform/jpeg_decoder.h"
#include "platform/stage.h"
#include "platform/windows/stage_pointer.h"

namespace tibbo::platform {

// A picture in a DIB section: 32 bits a pixel, top row first.
class DibPicture final : public StagePicture {
 public:
  static std::unique_ptr<DibPicture> make(int width, int height);
  ~DibPicture() override;
  DibPicture(const DibPicture&) = delete;
  DibPicture& operator=(const DibPicture&) = delete;
  int width() const override { return width_; }
  int height() const override { return height_; }
  HBITMAP bitmap() const { return bitmap_; }
  PixelRows rows() const { return {static_cast<std::uint8_t*>(bits_), 4 * width_}; }

 private:
  DibPicture(HBITMAP bitmap, void* bits, int width, int height)
      : bitmap_(bitmap), bits_(bits), width_(width), height_(height) {}
  HBITMAP bitmap_;
  void* bits_;
  int width_, height_;
};

class Win32Stage final : public Stage {
 public:
  // A child of `parent` at (left, top) of size (width, height), all in template pixels.
  Win32Stage(HWND parent, int left, int top, int width, int height, ByteView background,
             PressHandler onLeftButtonPressed, int dpi);
  ~Win32Stage() override;

  HWND window() const { return window_; }
  void setScale(int dpi);  // 96 is 1 (common/dpi_scale.h)

  void setPointer(ByteView pointer) override { pointer_.set(pointer, pointerOver_); }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void paint(HDC target);
  std::unique_ptr<DibPicture> decodeDib(ByteView jpeg, std::unique_ptr<DibPicture> reuse = nullptr);
  std::unique_ptr<StagePicture> decode(ByteView jpeg, std::unique_ptr<StagePicture> reuse,
                                       bool kept) override;
  std::string decodeRefusal() const override { return decoder_.refusal(); }
  void queueInsideRedraw() override;
  int screenPixels(int pixels) const;
  RECT screenBox(int left, int top, int right, int bottom) const;
  RECT insideBox() const;

  HWND window_ = nullptr;
  int left_, top_, width_, height_;  // template pixels
  int dpi_;
  std::unique_ptr<DibPicture> background_;
  std::unique_ptr<DibPicture> enlarged_;  // a picture enlarged between whole scales
  JpegDecoder decoder_;
  StagePointer pointer_;
  bool pointerOver_ = false;
};

}  // namespace tibbo::platform
