// A skin file's way into the engine: the header checked, the stream decompressed within the
// bound the header sets, the container taken apart. The same bytes also go to the container
// reader alone, which mutations of a compressed stream seldom reach. Whatever either reader
// accepts must be a skin the writer could have made, and must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "skin/skin_file.h"
#include "skin/window_look.h"

namespace {

void checkAccepted(const std::optional<tibbo::skin::SkinContents>& contents) {
  if (!contents) return;
  tibbo::skin::readWindowLook(contents->styleSheet);
  const std::vector<std::uint8_t> container = tibbo::skin::writeContainer(*contents);
  const auto again = tibbo::skin::readSkinContainer(container);
  if (!again || again->styleSheet != contents->styleSheet ||
      again->pictures.size() != contents->pictures.size())
    std::abort();
  for (std::size_t i = 0; i < again->pictures.size(); ++i)
    if (again->pictures[i].name != contents->pictures[i].name ||
        again->pictures[i].png != contents->pictures[i].png)
      std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  checkAccepted(tibbo::skin::readSkinFile({data, size}));
  checkAccepted(tibbo::skin::readSkinContainer({data, size}));
  tibbo::skin::readWindowLook({reinterpret_cast<const char*>(data), size});
  return 0;
}
