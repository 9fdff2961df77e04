#pragma once
// The compiled catalogues of po/LINGUAS, carried inside the program (po/CMakeLists.txt
// generates their definition when it builds them).
#include <cstddef>
#include <cstdint>
#include <span>

namespace tibbo::platform {

struct CarriedCatalogue {
  const char* language;  // its name in po/LINGUAS, such as "zh_CN"
  const std::uint8_t* bytes;
  std::size_t size;
};

extern const std::span<const CarriedCatalogue> carriedCatalogues;

}  // namespace tibbo::platform
