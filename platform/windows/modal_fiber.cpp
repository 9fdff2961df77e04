#include "platform/windows/modal_fiber.h"

#include <windows.h>

#include <utility>

namespace tibbo::platform {
namespace {

// The loop's stack is the program's default (its reserve, committed as it grows): the
// window procedures the loop calls paint the stage and the skin engine's pictures.
constexpr SIZE_T loopStackBytes = 0;

// MinGW's GetCurrentFiber() reads the thread's block through an intrinsic that GCC 12
// takes for an access out of bounds.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
void* currentFiber() { return GetCurrentFiber(); }
#pragma GCC diagnostic pop

}  // namespace

ModalFiber::~ModalFiber() {
  // A loop that has not ended is inside the system's calls; its fiber is left to the
  // process's end rather than freed under them.
  dropEnded();
}

bool ModalFiber::start(std::function<void()> loop) {
  dropEnded();
  if (fiber_ != nullptr) return false;
  if (programFiber_ == nullptr) {
    // The thread becomes a fiber once, and stays one.
    programFiber_ = IsThreadAFiber() ? currentFiber() : ConvertThreadToFiber(nullptr);
    if (programFiber_ == nullptr) return false;
  }
  fiber_ = CreateFiber(loopStackBytes, run, this);
  if (fiber_ == nullptr) return false;
  ended_ = false;
  loop_ = std::move(loop);
  resume();
  return true;
}

bool ModalFiber::onIt() const { return fiber_ != nullptr && onLoop_; }

void ModalFiber::resume() {
  if (!running() || onIt()) return;
  onLoop_ = true;
  SwitchToFiber(fiber_);
  onLoop_ = false;
  dropEnded();
}

void ModalFiber::handBack() {
  if (onIt()) SwitchToFiber(programFiber_);
}

void ModalFiber::dropEnded() {
  if (fiber_ == nullptr || !ended_ || onIt()) return;
  DeleteFiber(fiber_);
  fiber_ = nullptr;
  loop_ = nullptr;
}

// A fiber's function must never return (that would end the thread): once the loop is over
// the turn goes back for good, and the program deletes the fiber.
void __stdcall ModalFiber::run(void* self) {
  auto* fiber = static_cast<ModalFiber*>(self);
  try {
    fiber->loop_();
  } catch (...) {  // NOLINT(bugprone-empty-catch): nothing may leave a fiber's function
  }
  fiber->ended_ = true;
  SwitchToFiber(fiber->programFiber_);
}

}  // namespace tibbo::platform
