#pragma once
// How large a picture the pet is prepared to read and decode. Every frame the pet ships is
// about 30 KB and 320 by 480; these limits leave ample room for pictures a user drops in,
// while a stray video or a crafted file named like a frame costs a few milliseconds and
// megabytes at most.
#include <cstddef>

namespace tibbo::data {

// A frame file larger than this is not read at all.
inline constexpr std::size_t maxFrameFileBytes = 1u << 20;

}  // namespace tibbo::data
