/*
 * Checks a cursor file's directory and first image against the file's length, then rebuilds a
 * one-image cursor file from that image. findFirstImage reads the six-byte directory, its first
 * sixteen-byte entry and the image's 40-byte bitmap header, and refuses anything whose sizes,
 * depth or hotspot do not fit. singleImageFile puts the checked image behind a fresh directory,
 * and checkCursorFile joins the two with the image's size and hotspot.
 */
#include "platform/cursor_file.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace tibbo::platform {
namespace {

constexpr std::size_t directoryBytes = 6;
constexpr std::size_t entryBytes = 16;
constexpr std::size_t bitmapHeaderBytes = 40;
constexpr std::uint16_t cursorFileType = 2;
constexpr std::uint32_t uncompressed = 0;

std::uint16_t u16(ByteView bytes, std::size_t at) { return littleEndian16(bytes, at); }
std::uint32_t u32(ByteView bytes, std::size_t at) { return littleEndian32(bytes, at); }
std::int32_t s32(ByteView bytes, std::size_t at) {
  return static_cast<std::int32_t>(u32(bytes, at));
}

// The first image of the directory, checked against the file: where its bytes lie, and
// that they hold everything its bitmap header promises.
struct FirstImage {
  ByteView bytes;
  int hotspotX, hotspotY;
};

std::optional<FirstImage> findFirstImage(ByteView file) {
  if (file.size() < directoryBytes + entryBytes) return std::nullopt;
  // The directory's reserved word must be 0 and its type 2, and it must list at least one image;
  // only the first entry is read.
  if (u16(file, 0) != 0 || u16(file, 2) != cursorFileType || u16(file, 4) == 0) return std::nullopt;
  const std::size_t entry = directoryBytes;
  const int hotspotX = u16(file, entry + 4);
  const int hotspotY = u16(file, entry + 6);
  const std::uint32_t size = u32(file, entry + 8);
  const std::uint32_t offset = u32(file, entry + 12);
  // offset is compared with the file's size before size is compared with file.size() - offset, so
  // the subtraction cannot wrap. The image must also be large enough to hold its bitmap header.
  if (offset < directoryBytes + entryBytes || offset > file.size() || size > file.size() - offset ||
      size < bitmapHeaderBytes)
    return std::nullopt;
  const ByteView image = file.subspan(offset, size);

  // Only uncompressed bitmaps: a colour image over twice its height, with the mask below.
  if (u32(image, 0) != bitmapHeaderBytes) return std::nullopt;
  const std::int32_t width = s32(image, 4);
  const std::int32_t doubleHeight = s32(image, 8);
  const std::uint16_t planes = u16(image, 12);
  const std::uint16_t bitsPerPixel = u16(image, 14);
  const std::uint32_t compression = u32(image, 16);
  const std::uint32_t coloursUsed = u32(image, 32);
  if (width < 1 || width > maxCursorSide || doubleHeight < 2 || doubleHeight > 2 * maxCursorSide ||
      doubleHeight % 2 != 0 || planes != 1 || compression != uncompressed)
    return std::nullopt;
  const std::int32_t height = doubleHeight / 2;
  std::uint64_t paletteEntries = 0;
  switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
      // A count of 0 means the full palette for the depth: a 4-bit image then has 16 entries of 4
      // bytes each.
      paletteEntries = coloursUsed == 0 ? (1u << bitsPerPixel) : coloursUsed;
      if (paletteEntries > (1u << bitsPerPixel)) return std::nullopt;
      break;
    case 24:
    case 32:
      if (coloursUsed != 0) return std::nullopt;
      break;
    default:
      return std::nullopt;
  }
  // Rows are padded to whole 32-bit words. For example, width 32 at 1 bit gives colourRow 4 and
  // maskRow 4, so a 32-high image needs 40 + 2*4 palette + 8*32 = 304 bytes. With sides of at most
  // 256, these 64-bit sums cannot overflow.
  const std::uint64_t colourRow = (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
  const std::uint64_t maskRow = (static_cast<std::uint64_t>(width) + 31) / 32 * 4;
  const std::uint64_t needed = bitmapHeaderBytes + paletteEntries * 4 +
                               (colourRow + maskRow) * static_cast<std::uint64_t>(height);
  if (needed > image.size()) return std::nullopt;
  // The X server refuses a hotspot outside the picture.
  if (hotspotX >= width || hotspotY >= height) return std::nullopt;
  return FirstImage{image, hotspotX, hotspotY};
}

// A one-image cursor file around the first image, so that the decoder sees exactly the
// image we checked, whatever else the directory lists.
Bytes singleImageFile(const FirstImage& image) {
  Bytes file(directoryBytes + entryBytes + image.bytes.size(), 0);
  const auto put16 = [&](std::size_t at, unsigned value) { storeLittleEndian16(file, at, value); };
  const auto put32 = [&](std::size_t at, std::uint32_t value) {
    storeLittleEndian32(file, at, value);
  };
  const ByteView header = image.bytes;
  const std::int32_t width = s32(header, 4);
  const std::int32_t height = s32(header, 8) / 2;
  put16(2, cursorFileType);
  put16(4, 1);
  // The entry's width and height bytes hold 0 for a side of 256, which is how the format writes
  // it; larger sides were refused earlier.
  file[6] = static_cast<std::uint8_t>(width == 256 ? 0 : width);
  file[7] = static_cast<std::uint8_t>(height == 256 ? 0 : height);
  // In a cursor entry, the fields an icon uses for planes and bit count hold the hotspot instead.
  put16(10, static_cast<unsigned>(image.hotspotX));
  put16(12, static_cast<unsigned>(image.hotspotY));
  put32(14, static_cast<std::uint32_t>(image.bytes.size()));
  // The image follows the directory and its single entry directly, at byte 22.
  put32(18, static_cast<std::uint32_t>(directoryBytes + entryBytes));
  std::memcpy(file.data() + directoryBytes + entryBytes, image.bytes.data(), image.bytes.size());
  return file;
}

}  // namespace

std::optional<CheckedCursor> checkCursorFile(ByteView file) {
  const std::optional<FirstImage> image = findFirstImage(file);
  if (!image) return std::nullopt;
  return CheckedCursor{singleImageFile(*image), s32(image->bytes, 4), s32(image->bytes, 8) / 2,
                       image->hotspotX, image->hotspotY};
}

}  // namespace tibbo::platform
