#include "app/skin_engine_setup.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

#include "common/win32_calls.h"
#include "data/embedded.h"
#include "platform/files.h"
#include "platform/outside_functions.h"
#include "platform/run_time_error.h"
#include "platform/texts.h"
#include "skin/skin_engine.h"

namespace tibbo {
namespace {

using platform::OutsideFunction;

// No check for an unbalanced stack follows these calls: the callee cannot unbalance it. In
// the System V calling conventions that this program is built for (x86-64, AArch64, and
// cdecl on i386) the caller reserves and releases its arguments' stack space itself, and
// the engine's functions are C functions taking and returning plain ints and pointers. What
// could still go wrong is a declaration here that differs from the engine's, and the build
// catches that: the functions bound below have exactly the types the engine declares.
using AttachRes = std::int32_t(const std::uint8_t*, std::int32_t, const char*, std::int32_t,
                               std::int32_t, std::int32_t);
using SetAero = std::int32_t(std::int32_t);
static_assert(std::is_same_v<decltype(::SkinH_AttachRes), AttachRes>);
static_assert(std::is_same_v<decltype(::SkinH_SetAero), SetAero>);

class BoundSkinEngineCalls final : public SkinEngineCalls {
 public:
  std::int32_t SkinH_AttachRes(const std::uint8_t* skin, std::int32_t length, const char* password,
                               std::int32_t hue, std::int32_t saturation,
                               std::int32_t brightness) override {
    return attachRes_(skin, length, password, hue, saturation, brightness);
  }
  std::int32_t SkinH_SetAero(std::int32_t on) override { return setAero_(on); }

 private:
  OutsideFunction<AttachRes> attachRes_{skinEngineLibrary, attachResFunction};
  OutsideFunction<SetAero> setAero_{skinEngineLibrary, setAeroFunction};
};

SkinEngineCalls* engineCalls = nullptr;
std::string engineFolder;  // empty: the program's folder

SkinEngineCalls& engine() { return engineCalls ? *engineCalls : boundSkinEngineCalls(); }

std::string engineFolderPath() {
  return engineFolder.empty() ? platform::runDirectory() : engineFolder;
}

// The skin's password: the empty text, a pointer to one zero byte.
constexpr char noPassword[] = "";

}  // namespace

SkinEngineCalls& boundSkinEngineCalls() {
  static BoundSkinEngineCalls calls;
  return calls;
}

void useSkinEngine(SkinEngineCalls& calls, std::string folder) {
  engineCalls = &calls;
  engineFolder = std::move(folder);
}

void installSkinEngine() {
  const std::string path =
      platform::joinTexts(engineFolderPath(), "/" + std::string(skinEngineLibrary));
  const std::span<const std::uint8_t> carried =
      data::carriedFileBytes(data::carriedSkinEngine().data());
  platform::recogniseOwnLibrary(skinEngineLibrary, carried);
  // Read no further than the carried engine's length: a longer file differs anyway.
  const Bytes present = platform::readFile(path, carried.size()).bytes;
  if (std::ranges::equal(present, carried)) return;
  // Anything else that bears the name (an older version's engine, a planted library, junk)
  // is replaced in one step. Where that fails, the file stays, and binding loads it only
  // if nobody but the user, the administrators or the system could have changed it.
  platform::replaceFile(path, carried, platform::hiddenAttribute);
}

void applyEmbeddedSkin(int skinNumber) {
  installSkinEngine();
  const std::span<const std::uint8_t> carried = data::carriedSkin(skinNumber);
  std::unique_ptr<std::uint8_t[]> copy;
  const std::uint8_t* skin = nullptr;
  std::int32_t length = 0;
  if (!carried.empty()) {
    copy.reset(new (std::nothrow) std::uint8_t[carried.size()]);
    if (!copy)
      platform::raiseRunTimeError(
          platform::outOfMemoryMessage(static_cast<long long>(carried.size())));
    std::copy(carried.begin(), carried.end(), copy.get());
    skin = copy.get() + data::carriedHeadBytes;
    length = static_cast<std::int32_t>(carried.size() - data::carriedHeadBytes);
  }
  engine().SkinH_AttachRes(skin, length, noPassword, 0, 0, 0);
}

void enableSkinAero() {
  installSkinEngine();
  engine().SkinH_SetAero(1);
}

void trimWorkingSet() {
  constexpr auto both = static_cast<std::size_t>(-1);
  boundWin32Calls().SetProcessWorkingSetSize(win::currentProcess, both, both);
}

void dressPetWindow(int skinNumber) {
  applyEmbeddedSkin(skinNumber);
  enableSkinAero();
  trimWorkingSet();
}

}  // namespace tibbo
