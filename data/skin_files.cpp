/*
 * Hands out the carried skins and the skin engine's library as whole carried files, head included,
 * unlike the pointer pictures, which lose their head. Each span's length comes from the head
 * itself: the 8 head bytes plus the length the head records, read through carriedFileBytes.
 */
#include <array>

#include "data/embedded.h"

namespace tibbo::data {

// Generated from the skins that art/ draws and the library that skin/ builds, each behind
// the head of a carried file.
extern const std::uint8_t skin01[], skin02[], skin03[], skin04[], skin05[], skin06[], skin07[],
    skin08[], skin09[], skin10[], skin11[], skin12[], skin13[], skin14[], skin15[], skin16[],
    skin17[], skin18[], skin19[], skin20[], skin21[], skin22[], skin23[], skin24[], skin25[],
    skin26[], skin27[], skin28[], skin29[], skin30[], skin31[], skin32[], skin33[];
extern const std::uint8_t skinEngineImage[];

namespace {

const std::array<const std::uint8_t*, skinCount> carriedSkins = {
    skin01, skin02, skin03, skin04, skin05, skin06, skin07, skin08, skin09, skin10, skin11,
    skin12, skin13, skin14, skin15, skin16, skin17, skin18, skin19, skin20, skin21, skin22,
    skin23, skin24, skin25, skin26, skin27, skin28, skin29, skin30, skin31, skin32, skin33};

// A head recording 5000 bytes gives a 5008-byte span starting at the head.
std::span<const std::uint8_t> headAndFile(const std::uint8_t* carried) {
  return {carried, carriedHeadBytes + carriedFileBytes(carried).size()};
}

}  // namespace

std::span<const std::uint8_t> carriedSkin(int number) {
  if (number < 1 || number > skinCount) return {};
  // Skin 1 is index 0; numbers outside 1..skinCount return empty before any indexing.
  return headAndFile(carriedSkins[static_cast<std::size_t>(number - 1)]);
}

std::span<const std::uint8_t> carriedSkinEngine() { return headAndFile(skinEngineImage); }

}  // namespace tibbo::data
