// The first step of every end of the program, kept apart from the rest of the end because
// the run-time error takes it too (platform/*/run_time_error.cpp).
#include "platform/host.h"

namespace tibbo::platform {
namespace {

void (*endStep)() = nullptr;

}  // namespace

void registerEndStep(void (*step)()) { endStep = step; }

void takeEndStep() {
  if (auto step = endStep) {
    endStep = nullptr;
    step();
  }
}

}  // namespace tibbo::platform
