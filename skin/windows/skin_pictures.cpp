/*
 * Turns a skin's PNG bytes into bitmaps GDI can alpha-blend. PictureDecoder opens COM and one WIC
 * factory for its own lifetime. decode copies the bytes into a stream, decodes the first frame,
 * converts it to 32-bit RGBA and applies the colour shift. It then writes blue-green-red-alpha,
 * premultiplied, into a top-down DIB section that SkinBitmap owns and deletes. SkinBitmap::draw
 * stretches the whole picture onto a target with per-pixel alpha.
 */
#include "skin/windows/skin_pictures.h"

#include <wincodec.h>

#include <vector>

#include "skin/skin_limits.h"

namespace tibbo::skin {
namespace {

// Releases one COM interface when the scope ends, so every early return in decode frees what was
// made so far; out() hands its slot to a creating call.
template <typename T>
struct Released {
  T* p = nullptr;
  ~Released() {
    if (p != nullptr) p->Release();
  }
  T** out() { return &p; }
  T* operator->() const { return p; }
};

}  // namespace

// The source rectangle is the whole picture, so GdiAlphaBlend stretches it to the given size.
// AC_SRC_ALPHA uses each pixel's own alpha, which is why decode stores premultiplied colours.
void SkinBitmap::draw(HDC target, int left, int top, int width, int height) const {
  if (width <= 0 || height <= 0) return;
  HDC source = CreateCompatibleDC(target);
  if (source == nullptr) return;
  HGDIOBJ old = SelectObject(source, bitmap_);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(target, left, top, width, height, source, 0, 0, width_, height_, blend);
  SelectObject(source, old);
  DeleteDC(source);
}

PictureDecoder::PictureDecoder() {
  // The program's thread may have COM already, in either model; the factory works in both.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // CoUninitialize runs only if this call succeeded; when the thread is already in the other model
  // it fails and nothing is undone.
  uninitialiseCom_ = SUCCEEDED(com);
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(&factory_))))
    factory_ = nullptr;
}

PictureDecoder::~PictureDecoder() {
  if (factory_ != nullptr) factory_->Release();
  if (uninitialiseCom_) CoUninitialize();
}

std::unique_ptr<SkinBitmap> PictureDecoder::decode(std::span<const std::uint8_t> png,
                                                   const ColourShift& shift) {
  // The cap keeps the length within the DWORD that InitializeFromMemory is given below.
  if (factory_ == nullptr || png.empty() || png.size() > 0x7fffffff) return nullptr;
  // The stream reads from a copy of its own for as long as it lives.
  std::vector<BYTE> bytes(png.begin(), png.end());
  Released<IWICStream> stream;
  Released<IWICBitmapDecoder> decoder;
  Released<IWICBitmapFrameDecode> frame;
  Released<IWICFormatConverter> converted;
  if (FAILED(factory_->CreateStream(stream.out())) ||
      FAILED(stream->InitializeFromMemory(bytes.data(), static_cast<DWORD>(bytes.size()))) ||
      FAILED(factory_->CreateDecoder(GUID_ContainerFormatPng, nullptr, decoder.out())) ||
      FAILED(decoder->Initialize(stream.p, WICDecodeMetadataCacheOnDemand)) ||
      FAILED(decoder->GetFrame(0, frame.out())))
    return nullptr;
  UINT width = 0, height = 0;
  // Empty or oversized frames are refused before the pixel buffer is sized from them.
  if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0 ||
      width > largestPictureSide || height > largestPictureSide)
    return nullptr;
  // The factory's converter, as WICConvertBitmapSource makes it, without importing
  // windowscodecs.dll by name: the engine imports only the system's known libraries.
  if (FAILED(factory_->CreateFormatConverter(converted.out())) ||
      FAILED(converted->Initialize(frame.p, GUID_WICPixelFormat32bppRGBA, WICBitmapDitherTypeNone,
                                   nullptr, 0.0, WICBitmapPaletteTypeCustom)))
    return nullptr;
  // Rows are packed with no padding: a 10-pixel-wide picture has 40 bytes per row.
  const UINT stride = width * 4;
  std::vector<BYTE> rgba(static_cast<std::size_t>(stride) * height);
  if (FAILED(converted->CopyPixels(nullptr, stride, static_cast<UINT>(rgba.size()), rgba.data())))
    return nullptr;
  if (!shift.none())
    shiftPixels(rgba.data(), static_cast<int>(width), static_cast<int>(height),
                static_cast<int>(stride), 4, shift);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return nullptr;
  // Blending wants blue, green, red and alpha, each colour already multiplied by alpha.
  auto* out = static_cast<BYTE*>(bits);
  // Swaps red and blue and premultiplies: red 200 at alpha 128 gives (200·128+127)/255 = 100.
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    const unsigned alpha = rgba[i + 3];
    out[i + 0] = static_cast<BYTE>((rgba[i + 2] * alpha + 127) / 255);
    out[i + 1] = static_cast<BYTE>((rgba[i + 1] * alpha + 127) / 255);
    out[i + 2] = static_cast<BYTE>((rgba[i + 0] * alpha + 127) / 255);
    out[i + 3] = static_cast<BYTE>(alpha);
  }
  // Completes the thread's pending GDI work before the section is handed out to be drawn.
  GdiFlush();
  return std::make_unique<SkinBitmap>(bitmap, static_cast<int>(width), static_cast<int>(height));
}

}  // namespace tibbo::skin
