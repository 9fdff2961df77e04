// tibbo-icons: draws the program's icon at every size it is shown at.
//
//   tibbo-icons <out-dir> <side>...
//
// writes the icon the program carries inside itself, <out-dir>/icon_32x32.rgb (square, raw
// RGB, data/picture_sizes.h's side), and for each side given the desktop's icon
// <out-dir>/hicolor/<side>x<side>/apps/tibbo.png (a rounded tile, transparent corners),
// each drawn at its own size, and the same pictures as Windows' icon file <out-dir>/tibbo.ico.
// A program of its own, so that changing the icon redraws no frame.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/bytes.h"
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

std::vector<std::uint8_t> png_bytes(cairo_surface_t* picture) {
  std::vector<std::uint8_t> bytes;
  const auto append = [](void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
  };
  if (cairo_surface_write_to_png_stream(picture, append, &bytes) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot encode an icon as PNG");
  return bytes;
}

// An icon file (type 1) whose images are PNG files, one a side, as Windows reads them.
std::vector<std::uint8_t> icon_file(
    const std::vector<std::pair<int, std::vector<std::uint8_t>>>& pngs) {
  tibbo::Bytes file;
  tibbo::appendLittleEndian16(file, 0);
  tibbo::appendLittleEndian16(file, 1);
  tibbo::appendLittleEndian16(file, static_cast<unsigned>(pngs.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * pngs.size());
  for (const auto& [side, png] : pngs) {
    file.push_back(static_cast<std::uint8_t>(side >= 256 ? 0 : side));
    file.push_back(static_cast<std::uint8_t>(side >= 256 ? 0 : side));
    file.push_back(0);  // no palette
    file.push_back(0);
    tibbo::appendLittleEndian16(file, 1);   // planes
    tibbo::appendLittleEndian16(file, 32);  // bits per pixel
    tibbo::appendLittleEndian32(file, static_cast<std::uint32_t>(png.size()));
    tibbo::appendLittleEndian32(file, offset);
    offset += static_cast<std::uint32_t>(png.size());
  }
  for (const auto& entry : pngs) file.insert(file.end(), entry.second.begin(), entry.second.end());
  return file;
}

void run(const fs::path& out, const std::vector<int>& sides) {
  fs::create_directories(out);
  const Surface carried = render_icon(tibbo::data::iconSide, false);
  const std::vector<std::uint8_t> rgb = rgb_bytes(carried.get());
  if (rgb.size() != tibbo::data::iconRgbBytes)
    throw std::runtime_error("the carried icon has the wrong size");
  write_file(out / "icon_32x32.rgb", rgb);

  std::vector<std::pair<int, std::vector<std::uint8_t>>> pngs;
  for (const int side : sides) {
    const std::string square = std::to_string(side) + "x" + std::to_string(side);
    const fs::path folder = out / "hicolor" / square / "apps";
    fs::create_directories(folder);
    const Surface icon = render_icon(side, true);
    std::vector<std::uint8_t> png = png_bytes(icon.get());
    write_file(folder / "tibbo.png", png);
    if (side <= 256) pngs.emplace_back(side, std::move(png));
  }
  write_file(out / "tibbo.ico", icon_file(pngs));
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
