// The settings file: anyone may have written it, by hand or with another program. Whatever
// it holds, what is read is within the screen's numbers, and writing the settings back into
// the file's own lines gives a file that reads back as the same settings without a problem.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tibbo::settings;
  const SettingsReading reading =
      readSettings(std::string_view(reinterpret_cast<const char*>(data), size));
  if (const auto& place = reading.settings.place) {
    const auto within = [](int n, int least, int most) { return n >= least && n <= most; };
    if (!within(place->corner.x, -farthestCoordinate, farthestCoordinate) ||
        !within(place->corner.y, -farthestCoordinate, farthestCoordinate) ||
        !within(place->monitor.width, 1, widestMonitor) ||
        !within(place->monitor.height, 1, widestMonitor))
      std::abort();
  }
  const std::string written = settingsText(reading.file, reading.settings);
  const SettingsReading again = readSettings(written);
  if (!again.problem.empty() || !(again.settings == reading.settings)) std::abort();
  return 0;
}
