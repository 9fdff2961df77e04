/*
 * Defines platform::readFile so that every call adds one to readers, then waits on an event. Paths
 * ending in "stuck.wav" wait on one that nothing sets, so they never return. All others wait until
 * releaseHeldFiles sets its event, then return silentWav(1) with no failure. filesBeingRead
 * reports the calls that have come in, released ones included.
 */
#include "tests/windows/held_files.h"

#include <windows.h>

#include <atomic>
#include <string>

#include "platform/files.h"
#include "tests/fakes/wav_files.h"

namespace tibbo {
namespace testing {
namespace {

std::atomic<int> readers{0};
// Manual-reset (TRUE) and unset, so one SetEvent frees every waiting reader and any later one.
const HANDLE released = CreateEventW(nullptr, TRUE, FALSE, nullptr);
const HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);

}  // namespace

int filesBeingRead() { return readers.load(); }
void releaseHeldFiles() { SetEvent(released); }

}  // namespace testing

namespace platform {

FileRead readFile(const std::string& path, std::uint64_t) {
  ++testing::readers;
  const bool stuck = path.ends_with("stuck.wav");
  WaitForSingleObject(stuck ? testing::never : testing::released, INFINITE);
  FileRead read;
  read.bytes = testing::silentWav(1);
  return read;
}

}  // namespace platform
}  // namespace tibbo
