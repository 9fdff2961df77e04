/*
 * Adapts the PetHost interface to the running program. Most overrides forward a single call to the
 * pet window, naming the stage or a timer, or to a platform function. The exception is the pair
 * readFile and setSpritePicture. readFile records the path and file version of each read in
 * lastRead_. setSpritePicture assumes the picture it receives is the bytes of that read, and uses
 * them to pick the key under which the stage keeps the decoded picture. A frame's bytes must
 * therefore be set before another file is read.
 */
#include "app/pet_window_host.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "app/pet_window_template.h"
#include "data/action_table.h"
#include "data/embedded.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/failure_report.h"
#include "platform/files.h"
#include "platform/pointer_position.h"
#include "platform/random.h"
#include "platform/sound_player.h"

namespace tibbo {

// lastRead_ is overwritten on every read, failed ones included, before any failure is explained.
Bytes PetWindowHost::readFile(const std::string& path, std::size_t maxBytes) {
  platform::FileRead read = platform::readFile(path, maxBytes);
  lastRead_ = {path, read.version};
  platform::explainFailure("frame", path, read);
  return std::move(read.bytes);
}

// The blink's frames come round every few seconds while the cat rests; the stage keeps them
// decoded by their file's path and version, so a frame replaced on disk shows at its next
// turn. Every other frame is decoded as it comes.
std::string PetWindowHost::nameToKeepBy(const Bytes& picture) const {
  // A path counts as a blink frame only when a blink frame name follows a '/'. For example,
  // "dir/N" matches name N but "dirxN" does not; the size check keeps the index in range.
  const std::string& path = lastRead_.path;
  const bool blinkFrame =
      std::any_of(data::blinkFrames.begin(), data::blinkFrames.end(), [&](std::string_view name) {
        return path.size() > name.size() && path.ends_with(name) &&
               path[path.size() - name.size() - 1] == '/';
      });
  const platform::FileVersion& v = lastRead_.version;
  // An empty key means decode each time. It is returned for empty bytes, for frames that are not
  // blink frames, and when the byte count differs from the recorded file size.
  if (picture.empty() || !blinkFrame || picture.size() != v.size) return {};
  std::string name = path;
  // The key is the path followed by newline-separated device, inode, size and both timestamps, so
  // a file replaced on disk gets a new key.
  for (const auto number : {v.device, v.inode, v.size, static_cast<std::uint64_t>(v.modifiedNs),
                            static_cast<std::uint64_t>(v.changedNs)})
    name.append("\n").append(std::to_string(number));
  return name;
}

void PetWindowHost::setSpritePicture(int sprite, Bytes picture) {
  std::string keepAs = nameToKeepBy(picture);
  window_.setSpritePicture(stageName, sprite, std::move(picture), std::move(keepAs));
}

bool PetWindowHost::petWindowVisible() { return window_.visible(); }

// Sets the period of the sound-sync timer, whose tick plays the current action's sound cue.
void PetWindowHost::setSoundSyncPeriod(int ms) { window_.setTimerPeriod(soundSyncTimerName, ms); }

void PetWindowHost::playSoundFile(const std::string& path, std::size_t maxBytes) {
  platform::playSoundFile(path, maxBytes);
}

void PetWindowHost::processEvents() { platform::processEvents(); }

std::uint32_t PetWindowHost::tickCount() { return platform::tickCount(); }

Win32Calls& PetWindowHost::win32() { return boundWin32Calls(); }

ScreenPoint PetWindowHost::mousePosition() {
  const platform::PointerPosition position = platform::mousePosition();
  return {position.x, position.y};
}

ScreenPoint PetWindowHost::petWindowPlace() { return {window_.left(), window_.top()}; }

void PetWindowHost::setStagePointer(ByteView pointer) { window_.setPointer(stageName, pointer); }

// Pointer pictures come from data carried in the program, not from files.
ByteView PetWindowHost::pointerPicture(int number) { return data::pointerPictureFile(number); }

void PetWindowHost::carryWindowOnDrag() { window_.carryOnDrag(); }

void PetWindowHost::seedRandom() { platform::seedRandom(); }

int PetWindowHost::randomNumber(int lo, int hi) { return platform::randomNumber(lo, hi); }

}  // namespace tibbo
