#pragma once
// A skin's PNG pictures as bitmaps GDI can blend: decoded by the system's imaging component
// (WIC), colour-shifted, premultiplied, in 32-bit DIB sections the engine owns.
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "skin/skin_style.h"

struct IWICImagingFactory;

namespace tibbo::skin {

class SkinBitmap {
 public:
  SkinBitmap(HBITMAP bitmap, int width, int height)
      : bitmap_(bitmap), width_(width), height_(height) {}
  SkinBitmap(const SkinBitmap&) = delete;
  SkinBitmap& operator=(const SkinBitmap&) = delete;
  ~SkinBitmap() { DeleteObject(bitmap_); }

  HBITMAP bitmap() const { return bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Blends the whole picture over `target`, stretched to the rectangle.
  void draw(HDC target, int left, int top, int width, int height) const;

 private:
  HBITMAP bitmap_;
  int width_, height_;
};

// Decodes PNG files with one imaging factory, made when the first is asked for.
class PictureDecoder {
 public:
  PictureDecoder();
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // False when the system has no imaging component to decode with.
  bool usable() const { return factory_ != nullptr; }
  // nullptr for anything but a PNG no larger than 4096 pixels a side that decodes whole.
  std::unique_ptr<SkinBitmap> decode(std::span<const std::uint8_t> png, const ColourShift& shift);

 private:
  bool uninitialiseCom_ = false;
  IWICImagingFactory* factory_ = nullptr;
};

}  // namespace tibbo::skin
