#pragma once
#include <string>

#include "behaviour/pet_host.h"
#include "platform/files.h"
#include "platform/host_window.h"

namespace tibbo {

// The cat's host in the running program: the pet window, its stage and timers, and the
// system's files and clock.
class PetWindowHost final : public PetHost {
 public:
  explicit PetWindowHost(platform::HostWindow& window) : window_(window) {}

  Bytes readFile(const std::string& path, std::size_t maxBytes) override;
  void setSpritePicture(int sprite, Bytes picture) override;
  bool petWindowVisible() override;
  void setSoundSyncPeriod(int ms) override;
  void playSoundFile(const std::string& path, std::size_t maxBytes) override;
  void processEvents() override;
  std::uint32_t tickCount() override;
  Win32Calls& win32() override;
  ScreenPoint mousePosition() override;
  ScreenPoint petWindowPlace() override;
  void setStagePointer(ByteView pointer) override;
  ByteView pointerPicture(int number) override;
  void carryWindowOnDrag() override;
  void seedRandom() override;
  int randomNumber(int lo, int hi) override;

 private:
  // The file read last, which is the frame handed to the stage next: the behaviour shows a
  // frame by reading its file and setting the bytes at once.
  struct FrameFile {
    std::string path;
    platform::FileVersion version;
  };
  std::string nameToKeepBy(const Bytes& picture) const;

  platform::HostWindow& window_;
  FrameFile lastRead_;
};

}  // namespace tibbo
