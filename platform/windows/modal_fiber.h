#pragma once
// A modal loop of the system's (a popup menu's) run beside the program rather than inside
// it: on a fiber of its own, taking turns with the thread's own fiber. The loop hands the
// turn back from inside its callbacks; the program hands it a turn from its event pump.
//
// A fiber that is handed the turn back from inside a system callback leaves that callback
// open: the program may make calls and take callbacks of its own meanwhile, but must give
// the loop its turns from the same depth of callbacks it first gave one from, and must not
// return out of that depth until the loop has ended (see PopupMenu).
#include <functional>

namespace tibbo::platform {

class ModalFiber {
 public:
  ModalFiber() = default;
  ~ModalFiber();
  ModalFiber(const ModalFiber&) = delete;
  ModalFiber& operator=(const ModalFiber&) = delete;

  // Runs `loop` on a new fiber until it first hands the turn back or ends. False, with
  // `loop` not run, when no fiber can be made (or one is running already).
  bool start(std::function<void()> loop);
  // Started and not yet ended.
  bool running() const { return fiber_ != nullptr && !ended_; }
  // The caller runs on the loop's fiber.
  bool onIt() const;
  // The program's side: the loop runs until it hands the turn back or ends.
  void resume();
  // The loop's side: back to the program until its next resume().
  void handBack();

 private:
  static void __stdcall run(void* self);
  void dropEnded();

  void* programFiber_ = nullptr;
  void* fiber_ = nullptr;
  bool ended_ = false;
  bool onLoop_ = false;  // the loop's fiber runs
  std::function<void()> loop_;
};

}  // namespace tibbo::platform
