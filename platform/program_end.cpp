// The end of the program, the same on every system but for the last step, endProcess(): the
// exit routine once, the outside libraries unloaded, every sound stopped and awaited.
#include <cstdio>

#include "platform/event_pump.h"
#include "platform/host.h"
#include "platform/outside_functions.h"
#include "platform/sound_player.h"

namespace tibbo::platform {
namespace {

void (*exitRoutine)() = nullptr;

}  // namespace

void registerExitRoutine(void (*routine)()) { exitRoutine = routine; }

void endProgram(int code) {
  setEventDelivery(false);
  takeEndStep();
  if (auto routine = exitRoutine) {
    exitRoutine = nullptr;
    routine();
  }
  unloadOutsideLibraries();
  stopAllSounds();
  std::fflush(nullptr);
  endProcess(code);
}

}  // namespace tibbo::platform
