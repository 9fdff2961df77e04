// tibbo-icons: draws the program's icon at every size it is shown at.
//
//   tibbo-icons <out-dir> <side>...
//
// writes the icon the program carries inside itself, <out-dir>/icon_32x32.rgb (square, raw
// RGB, data/picture_sizes.h's side), and for each side given the desktop's icon
// <out-dir>/hicolor/<side>x<side>/apps/tibbo.png (a rounded tile, transparent corners),
// each drawn at its own size. A program of its own, so that changing the icon redraws no
// frame.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/picture_sizes.h"

#include "art/icon/icon.h"
#include "art/paint/files.h"

namespace fs = std::filesystem;
using namespace tibbo::art;

namespace {

constexpr int kLargestSide = 1024;

int parse_side(std::string_view text) {
  int side = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
  if (error != std::errc{} || end != text.data() + text.size() || side < 1 || side > kLargestSide)
    throw std::runtime_error("not an icon side from 1 to 1024: " + std::string(text));
  return side;
}

void run(const fs::path& out, const std::vector<int>& sides) {
  fs::create_directories(out);
  const Surface carried = render_icon(tibbo::data::iconSide, false);
  const std::vector<std::uint8_t> rgb = rgb_bytes(carried.get());
  if (rgb.size() != tibbo::data::iconRgbBytes)
    throw std::runtime_error("the carried icon has the wrong size");
  write_file(out / "icon_32x32.rgb", rgb);

  for (const int side : sides) {
    const std::string square = std::to_string(side) + "x" + std::to_string(side);
    const fs::path folder = out / "hicolor" / square / "apps";
    fs::create_directories(folder);
    const Surface icon = render_icon(side, true);
    const fs::path file = folder / "tibbo.png";
    if (cairo_surface_write_to_png(icon.get(), file.c_str()) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: tibbo-icons <out-dir> <side>...\n");
    return 2;
  }
  try {
    std::vector<int> sides;
    for (int i = 2; i < argc; ++i) sides.push_back(parse_side(argv[i]));
    run(argv[1], sides);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tibbo-icons: %s\n", e.what());
    return 1;
  }
}
