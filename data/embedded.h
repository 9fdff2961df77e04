#pragma once
// Files the program carries inside itself, generated at build time: by art/, and the skin
// engine's library by skin/.
#include <cstddef>
#include <cstdint>
#include <span>

namespace tibbo::data {

// The stage's background picture: a baseline JPEG of the cat in its room, of the stage
// picture's size (data/picture_sizes.h).
extern const std::uint8_t stageBackgroundJpeg[];
extern const std::size_t stageBackgroundJpegSize;

// The program's icon: iconSide by iconSide pixels (data/picture_sizes.h), 24 bits per
// pixel, rows top to bottom, R G B.
extern const std::uint8_t petIconRgb[];
extern const std::size_t petIconRgbSize;

// A carried file is kept behind an 8-byte head: a 32-bit 1, then the file's length as a
// 32-bit little-endian number.
inline constexpr std::size_t carriedHeadBytes = 8;
// The file inside a carried file: the bytes after its head, as many as the head says.
std::span<const std::uint8_t> carriedFileBytes(const std::uint8_t* carried);

// The pointer picture 1..12 (data/pointer_pictures.h) as a whole cursor file, the bytes
// after its 8-byte head; empty for any other number.
std::span<const std::uint8_t> pointerPictureFile(int number);

// The window skins, .SHE files: skin 1..skinCount as carried, head included; empty for any
// other number.
inline constexpr int skinCount = 33;
std::span<const std::uint8_t> carriedSkin(int number);

// The skin engine's library file as carried, head included.
std::span<const std::uint8_t> carriedSkinEngine();

}  // namespace tibbo::data
