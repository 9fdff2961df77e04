// The thirty-three skins art/ wrote: each a readable skin file with the header every skin
// shares, no two alike, and a style sheet whose pictures are all in the skin.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "data/window_font.h"
#include "skin/skin_file.h"
#include "skin/skin_style.h"

namespace tibbo::skin {
namespace {

// Builds names such as skin07.she from the number. A missing file gives an empty vector, which the
// size assertion then catches before any header byte is read.
std::vector<std::uint8_t> readSkin(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "skin%02d.she", number);
  std::ifstream in(std::string(TIBBO_SKINS_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads the little-endian 32-bit field in bytes 6 to 9, casting the top byte first so the shift by
// 24 stays unsigned.
std::uint32_t sizeField(const std::vector<std::uint8_t>& file) {
  return file[6] | file[7] << 8 | file[8] << 16 | static_cast<std::uint32_t>(file[9]) << 24;
}

// For skins 1 to 33, checks six fixed bytes at the start, a size field above the file's own length
// and five fixed bytes at 10 to 14. Each file must then parse, name the window font with a
// sans-serif fallback, and resolve every picture its sheet names.
TEST(GeneratedSkins, ThirtyThreeReadableDistinctSkins) {
  std::set<std::vector<std::uint8_t>> files;
  std::set<std::string> sheets;
  std::set<std::uint32_t> sizeFields;
  for (int number = 1; number <= 33; ++number) {
    SCOPED_TRACE(number);
    const std::vector<std::uint8_t> file = readSkin(number);
    ASSERT_GT(file.size(), 15u);
    const std::vector<std::uint8_t> header(file.begin(), file.begin() + 15);
    const std::vector<std::uint8_t> fixed = {'.', 'S', 'H', 'E', 0x00, 0x03};
    EXPECT_TRUE(std::equal(fixed.begin(), fixed.end(), header.begin()));
    EXPECT_EQ(std::vector<std::uint8_t>({0x5D, 0x00, 0x00, 0x80, 0x00}),
              std::vector<std::uint8_t>(header.begin() + 10, header.end()));
    EXPECT_GT(sizeField(file), file.size());
    sizeFields.insert(sizeField(file));

    const auto skin = readSkinFile(file);
    ASSERT_TRUE(skin);
    EXPECT_NE(std::string::npos,
              skin->styleSheet.find("\"" + std::string(data::windowFontFamily) + "\", sans-serif"));
    // Every picture the sheet names is in the skin.
    const auto sheet = prepareStyleSheet(skin->styleSheet, {},
                                         [&](std::string_view name) -> std::optional<std::string> {
                                           // The resolver returns the name only when the skin
                                           // holds a picture of that name, and nullopt otherwise.
                                           for (const auto& picture : skin->pictures)
                                             if (picture.name == name) return std::string(name);
                                           return std::nullopt;
                                         });
    EXPECT_TRUE(sheet);
    files.insert(file);
    sheets.insert(skin->styleSheet);
  }
  // Three sets each holding 33 entries shows that no file, style sheet or size field repeats
  // across the skins.
  EXPECT_EQ(33u, files.size());
  EXPECT_EQ(33u, sheets.size());
  EXPECT_EQ(33u, sizeFields.size());
}

}  // namespace
}  // namespace tibbo::skin
