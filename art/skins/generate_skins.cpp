// Writes the thirty-three skins: skin01.she … skin33.she, each a style sheet and its
// pictures in the skin file format.
//   tibbo-skins <folder>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "art/paint/files.h"
#include "art/skins/looks.h"
#include "art/skins/pictures.h"
#include "art/skins/style_sheet.h"
#include "skin/skin_file.h"

namespace {

namespace fs = std::filesystem;
using namespace tibbo;

// The header's number: twice the payload and 4 KiB more, which is always more than the
// container and than the compressed file, and differs from skin to skin.
std::uint32_t size_field(const skin::SkinContents& contents) {
  std::size_t payload = contents.styleSheet.size();
  for (const auto& picture : contents.pictures) payload += picture.png.size();
  return static_cast<std::uint32_t>(2 * payload + 4096);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tibbo-skins <folder>\n");
    return 2;
  }
  try {
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    const auto& looks = art::skins::looks();
    for (int number = 1; number <= art::skins::skinCount; ++number) {
      const art::skins::Look& look = looks[number - 1];
      skin::SkinContents contents;
      contents.styleSheet = art::skins::skin_style_sheet(look, number);
      for (auto& picture : art::skins::draw_skin_pictures(look, number))
        contents.pictures.push_back({std::move(picture.name), std::move(picture.png)});
      char name[16];
      std::snprintf(name, sizeof name, "skin%02d.she", number);
      const auto file = skin::writeSkinFile(contents, size_field(contents));
      art::write_file(folder / name, file);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tibbo-skins: %s\n", error.what());
    return 1;
  }
  return 0;
}
