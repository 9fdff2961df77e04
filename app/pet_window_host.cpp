#include "app/pet_window_host.h"

#include <utility>

#include "app/pet_window_template.h"
#include "platform/host.h"
#include "platform/sound_player.h"
#include "platform/system_services.h"

namespace tibbo {

Bytes PetWindowHost::readFile(const std::string& path, std::size_t maxBytes) {
  return platform::readFile(path, maxBytes);
}

void PetWindowHost::setSpritePicture(int sprite, Bytes picture) {
  window_.setSpritePicture(stageName, sprite, std::move(picture));
}

bool PetWindowHost::petWindowVisible() { return window_.visible(); }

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

void PetWindowHost::carryWindowOnDrag() { window_.carryOnDrag(); }

void PetWindowHost::seedRandom() { platform::seedRandom(); }

int PetWindowHost::randomNumber(int lo, int hi) { return platform::randomNumber(lo, hi); }

}  // namespace tibbo
