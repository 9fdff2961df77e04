#pragma once
// How large a file the pet is prepared to read. Every frame the pet ships is about 30 KB
// and every sound a few hundred; these limits leave ample room for files a user drops in,
// while a stray video or a crafted file named like one of them costs a few milliseconds
// and megabytes at most.
#include <cstddef>

namespace tibbo::data {

// A frame file larger than this is not read at all.
inline constexpr std::size_t maxFrameFileBytes = 1u << 20;

// Nor is a sound file larger than this: a minute of CD-quality stereo, where the pet's own
// sounds are a few seconds long.
inline constexpr std::size_t maxSoundFileBytes = 11u << 20;

}  // namespace tibbo::data
