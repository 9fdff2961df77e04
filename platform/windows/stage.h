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
#include "platform/windows/stage_pointer.h"

namespace tibbo::platform {

// A picture in a DIB section: 32 bits a pixel, top row first.
class DibPicture {
 public:
  static std::unique_ptr<DibPicture> make(int width, int height);
  ~DibPicture();
  DibPicture(const DibPicture&) = delete;
  DibPicture& operator=(const DibPicture&) = delete;
  int width() const { return width_; }
  int height() const { return height_; }
  HBITMAP bitmap() const { return bitmap_; }
  PixelRows rows() const { return {static_cast<std::uint8_t*>(bits_), 4 * width_}; }

 private:
  DibPicture(HBITMAP bitmap, void* bits, int width, int height)
      : bitmap_(bitmap), bits_(bits), width_(width), height_(height) {}
  HBITMAP bitmap_;
  void* bits_;
  int width_, height_;
};

class Stage {
 public:
  using PressHandler = std::function<void(int x, int y)>;

  // A child of `parent` at (left, top) of size (width, height), all in template pixels.
  Stage(HWND parent, int left, int top, int width, int height, ByteView background,
        PressHandler onLeftButtonPressed, int dpi);
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  HWND window() const { return window_; }
  bool painted() const { return painted_; }
  void setScale(int dpi);  // 96 is 1 (common/dpi_scale.h)

  int createSprite(int left, int top);  // returns the sprite's number, from 1
  // The old picture is dropped at once; the new bytes are decoded when the stage next
  // paints. A picture given a name to keep it by is kept decoded (at most three), and the
  // same name later shows it again without decoding.
  void setSpritePicture(int sprite, Bytes picture, std::string keepAs = {});
  void setPointer(ByteView pointer) { pointer_.set(pointer, pointerOver_); }

  // Called after every paint of the stage.
  std::function<void()> onPainted;
  // Called when the pointer comes over the stage (true) or leaves it (false).
  std::function<void(bool over)> onPointerCrossed;

 private:
  struct ShownPicture {
    std::string name;  // the name it is kept by; empty when it is not kept
    std::unique_ptr<DibPicture> picture;
  };
  static constexpr std::size_t maxKeptPictures = 3;
  struct Sprite {
    int left = 0, top = 0;
    Bytes undecoded;
    std::string keepAs;
    std::shared_ptr<ShownPicture> shown;
    // The last frame of a scene, no longer shown: the next one of its size is decoded into
    // it rather than into a new DIB section.
    std::unique_ptr<DibPicture> decodeTarget;
  };

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void paint(HDC target);
  void decodeSetPictures();
  std::unique_ptr<DibPicture> decode(ByteView jpeg, std::unique_ptr<DibPicture> reuse = nullptr);
  bool coversInside(const Sprite& sprite) const;
  int screenPixels(int pixels) const;
  RECT screenBox(int left, int top, int right, int bottom) const;
  RECT insideBox() const;
  void invalidateInside();

  HWND window_ = nullptr;
  int left_, top_, width_, height_;  // template pixels
  int dpi_;
  std::unique_ptr<DibPicture> background_;
  std::unique_ptr<DibPicture> enlarged_;  // a picture enlarged between whole scales
  JpegDecoder decoder_;
  std::vector<Sprite> sprites_;
  std::deque<std::shared_ptr<ShownPicture>> kept_;
  PressHandler onLeftButtonPressed_;
  StagePointer pointer_;
  bool pointerOver_ = false;
  bool painted_ = false;
};

}  // namespace tibbo::platform
