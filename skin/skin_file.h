#pragma once
// The skin file (.SHE): a fixed header, then an LZMA stream holding a small container of a
// style sheet and the pictures it uses. FORMAT.md describes every byte.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "skin/skin_limits.h"

namespace tibbo::skin {

struct SkinPicture {
  std::string name;               // what the style sheet's url("…") names
  std::vector<std::uint8_t> png;  // a whole PNG file
};

struct SkinContents {
  std::string styleSheet;  // GTK CSS
  std::vector<SkinPicture> pictures;
};

inline constexpr std::size_t headerSize = 15;
inline constexpr std::uint32_t dictionarySize = std::uint32_t{8} << 20;
inline constexpr std::uint8_t lzmaPropertiesByte = 0x5D;  // lc 3, lp 0, pb 2
inline constexpr std::size_t maxEntries = 64;
inline constexpr std::size_t maxNameLength = 64;
inline constexpr const char* styleSheetName = "style.css";

struct PictureSize {
  std::uint32_t width, height;
};

// A PNG's size as its header declares it, read without decoding anything: a decoder takes
// the header chunk only first, so this is the size any decoder would go on to allocate.
// nullopt when the bytes do not start as a PNG and its header chunk.
std::optional<PictureSize> declaredPngSize(std::span<const std::uint8_t> png);

// Whether a picture's declared size lies within largestPictureSide on both sides.
bool withinLargestPictureSide(std::span<const std::uint8_t> png);

// The container alone (what the LZMA stream holds), for sizing the header's number.
std::vector<std::uint8_t> writeContainer(const SkinContents& contents);

// The header and the compressed stream around any container bytes, checked or not (the
// tests and the fuzzers' seeds make bad ones). The size field's rules are as below.
std::vector<std::uint8_t> packSkinFile(std::span<const std::uint8_t> container,
                                       std::uint32_t sizeField);

// The whole .SHE file. sizeField goes into the header at offset 6: it must be at least the
// container's size and larger than the file written, or std::invalid_argument is thrown;
// so is a contents that the reader would refuse (bad names, too many entries, too large).
std::vector<std::uint8_t> writeSkinFile(const SkinContents& contents, std::uint32_t sizeField);

// The container alone, as the LZMA stream holds it; nullopt if malformed.
std::optional<SkinContents> readSkinContainer(std::span<const std::uint8_t> container);

// nullopt on any fault: bad magic, bad version bytes, other LZMA properties, a size field
// over maxContainerSize or not larger than the file, a truncated stream, an LZMA error,
// bytes after the stream's end, or a malformed container.
std::optional<SkinContents> readSkinFile(std::span<const std::uint8_t> file);

}  // namespace tibbo::skin
