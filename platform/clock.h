#pragma once
#include <cstdint>

namespace tibbo::platform {

// The millisecond tick count: a monotonic clock, 32 bits, wrapping.
std::uint32_t tickCount();

}  // namespace tibbo::platform
