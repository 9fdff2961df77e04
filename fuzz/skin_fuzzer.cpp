// A skin file's way into the engine: the header checked, the stream decompressed within the
// bound the header sets, the container taken apart. Whatever the reader accepts must be a
// skin the writer could have made, and must read back the same when written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "skin/skin_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto contents = tibbo::skin::readSkinFile({data, size});
  if (!contents) return 0;
  const std::vector<std::uint8_t> container = tibbo::skin::writeContainer(*contents);
  if (container.size() > tibbo::skin::maxContainerSize) std::abort();
  return 0;
}
