#include "art/paint/files.h"

#include <fstream>
#include <stdexcept>

namespace tibbo::art {

void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error("cannot open " + path.string() + " for writing");
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();  // a full disk shows only once the buffer is flushed
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace tibbo::art
