#pragma once
// The samples of a WAV file as SDL's audio device takes them.
#include <cstddef>
#include <cstdint>

#include "common/bytes.h"
#include "platform/wav_file.h"

namespace tibbo::platform {

// Hands the device the samples from `fed` on, as many as fit in `room` bytes, and moves
// `fed` past them; returns the bytes filled. The device has no 24-bit format: those samples
// go as 32 bits, each in the top three bytes, and only whole samples are handed over.
std::size_t copySamplesForDevice(SampleFormat format, ByteView samples, std::size_t& fed,
                                 std::uint8_t* out, std::size_t room);

}  // namespace tibbo::platform
