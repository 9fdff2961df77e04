// Writes every sound the action table names into a folder, as 16-bit mono PCM WAV files:
//   tibbo-sounds <folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "art/sounds/levels.h"
#include "art/sounds/recipes.h"
#include "data/action_table.h"

namespace {

using namespace tibbo;
using namespace tibbo::sounds;

constexpr double kLoudness = 0.1;  // -20 dBFS RMS over each sound's active part
constexpr double kCeiling = 0.84;  // -1.5 dBFS

void put16(std::ofstream& out, std::uint16_t v) {
  const char bytes[] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(bytes, 2);
}
void put32(std::ofstream& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xffff));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

bool write_wav(const std::filesystem::path& path, const Buffer& b) {
  std::ofstream out(path, std::ios::binary);
  const auto data_bytes = static_cast<std::uint32_t>(b.size() * 2);
  out.write("RIFF", 4);
  put32(out, 36 + data_bytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kRate);
  put32(out, kRate * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, data_bytes);
  for (float s : b) {
    const double clamped = std::fmax(-1.0, std::fmin(1.0, static_cast<double>(s)));
    put16(out,
          static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0))));
  }
  return static_cast<bool>(out);
}

bool make(const data::ActionRow& row, int index, const std::string& file,
          const std::filesystem::path& folder, std::set<std::string>& written) {
  const RecipeEntry* recipe = find_recipe(row.name, index);
  if (recipe == nullptr) {
    std::fprintf(stderr, "tibbo-sounds: no recipe for %s\n", file.c_str());
    return false;
  }
  const Timing timing{static_cast<double>(row.soundDelayMs.value_or(0))};
  Buffer b = recipe->make(timing);
  level(b, kLoudness, kCeiling);
  fade(b, 0.003, 0.01);
  if (!write_wav(folder / file, b)) {
    std::fprintf(stderr, "tibbo-sounds: cannot write %s\n", (folder / file).c_str());
    return false;
  }
  written.insert(file);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tibbo-sounds <folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  std::set<std::string> written;
  bool ok = true;
  for (const data::ActionRow& row : data::actionTable) {
    if (row.cue == data::SoundCue::randomFart)
      for (int digit = 1; digit <= data::fartSoundCount; ++digit)
        ok = make(row, digit - 1, data::fartSoundName(digit), folder, written) && ok;
    for (int i = 0; i < 2; ++i)
      if (!row.soundFiles[static_cast<std::size_t>(i)].empty())
        ok = make(row, i, std::string(row.soundFiles[static_cast<std::size_t>(i)]), folder,
                  written) &&
             ok;
  }
  for (const std::string& file : data::allSoundFiles())
    if (!written.contains(file)) {
      std::fprintf(stderr, "tibbo-sounds: %s was not made\n", file.c_str());
      ok = false;
    }
  return ok ? 0 : 1;
}
