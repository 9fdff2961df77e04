// Writes every sound the action table names into a folder, as 16-bit mono PCM WAV files:
//   tibbo-sounds <folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "art/sounds/levels.h"
#include "art/sounds/recipes.h"
#include "common/bytes.h"
#include "data/action_table.h"

namespace {

using namespace tibbo;
using namespace tibbo::sounds;

constexpr double kLoudness = 0.1;  // -20 dBFS RMS over each sound's active part
constexpr double kCeiling = 0.84;  // -1.5 dBFS

// Builds the 44-byte header and the samples in memory, then writes them in one call. The RIFF size
// counts the 36 header bytes after that field plus the data. Samples are clamped to [-1, 1] and
// scaled by 32767, so -1.0 becomes -32767; success means the stream is still good after the write.
bool write_wav(const std::filesystem::path& path, const Buffer& b) {
  const auto data_bytes = static_cast<std::uint32_t>(b.size() * 2);
  Bytes file = {'R', 'I', 'F', 'F'};
  file.reserve(44 + data_bytes);
  appendLittleEndian32(file, 36 + data_bytes);
  for (char c : std::string_view("WAVEfmt ")) file.push_back(static_cast<std::uint8_t>(c));
  appendLittleEndian32(file, 16);
  appendLittleEndian16(file, 1);  // PCM
  appendLittleEndian16(file, 1);  // mono
  appendLittleEndian32(file, kRate);
  appendLittleEndian32(file, kRate * 2);
  appendLittleEndian16(file, 2);
  appendLittleEndian16(file, 16);
  for (char c : std::string_view("data")) file.push_back(static_cast<std::uint8_t>(c));
  appendLittleEndian32(file, data_bytes);
  for (float s : b) {
    const double clamped = std::fmax(-1.0, std::fmin(1.0, static_cast<double>(s)));
    appendLittleEndian16(file, static_cast<std::uint16_t>(
                                   static_cast<std::int16_t>(std::lround(clamped * 32767.0))));
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

// Looks up the recipe, renders it against the row's delay (zero if none), levels it, softens the
// first 3 ms and last 10 ms, and writes it; the name is recorded only after a successful write.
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

// Exits with 2 on bad usage and 1 if any sound failed or any listed file was never made; a failure
// is reported but the loop goes on.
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
    // A random-fart row gives one file per digit from 1 to fartSoundCount, using the recipe at
    // index digit - 1. make comes before && so an earlier failure never skips a file, and the
    // row's own slots below are still made.
    if (row.cue == data::SoundCue::randomFart)
      for (int digit = 1; digit <= data::fartSoundCount; ++digit)
        ok = make(row, digit - 1, data::fartSoundName(digit), folder, written) && ok;
    for (int i = 0; i < 2; ++i)
      if (!row.soundFiles[static_cast<std::size_t>(i)].empty())
        ok = make(row, i, std::string(row.soundFiles[static_cast<std::size_t>(i)]), folder,
                  written) &&
             ok;
  }
  // A file in the full list that no row produced counts as a failure.
  for (const std::string& file : data::allSoundFiles())
    if (!written.contains(file)) {
      std::fprintf(stderr, "tibbo-sounds: %s was not made\n", file.c_str());
      ok = false;
    }
  return ok ? 0 : 1;
}
