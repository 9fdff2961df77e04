#pragma once
// The scheduler: blinks while idle, plays the actions that clicks ask for. One object holds
// what the loop and the handlers share; the host it talks to is handed in.
#include <string_view>

#include "behaviour/fine_timer.h"
#include "behaviour/pet_host.h"
#include "behaviour/pet_values.h"
#include "common/win32_calls.h"
#include "data/action_table.h"

namespace tibbo {

class Scheduler {
 public:
  Scheduler(PetHost& host, PetValues values);
  ~Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The loop: plays `firstAction` (idle is the blink), then whatever the handlers ask for,
  // blinking in between; returns only when the window is no longer visible. Entered once,
  // when the window is first activated. Should a press have started the loop already, it
  // asks for `firstAction` as runAction() does.
  void run(int firstAction);

  // A handler's request for an action, dispatched inside one of the loop's waits. It does not
  // nest: it records the action, sets `busy` and returns at once; the wait in progress ends
  // early and the running loop plays the action. While busy it is ignored, not remembered.
  // A request before the loop runs (a press ahead of the first activation) starts the loop
  // with it.
  void runAction(int action);

  // Reads the animations folder + name and sets it as the cat's picture (or none, when
  // missing).
  void showFrame(std::string_view name);

  // Waits at least `ms` milliseconds while pumping events. Returns early when a handler has
  // asked for an action, so that the idle step in progress can be abandoned.
  void pacedWait(int ms);

  // Plays the frames of `action`, one every 50 ms after a paced wait, and sets `actionDone`
  // after the last. Nothing is preloaded: each frame is read and decoded when its time comes.
  void playActionFrames(int action);

  // The action being played or about to be; 0 is idle.
  int currentAction() const { return currentAction_; }
  // Set from the moment an action is accepted until its last frame.
  bool busy() const { return busy_; }
  // Set when an action's last frame has been shown.
  bool actionDone() const { return actionDone_; }

  PetHost& host() { return host_; }
  const PetValues& values() const { return values_; }

  // The ways out of a scene that never return to it (the program ending inside one of its
  // waits, the run-time error) release the timer's raised resolution here.
  void releaseFineTimer() { fineTimer_.release(); }
  // The program's exit routine: the folder texts are given back.
  void releaseFolderTexts();

 private:
  void playIdleBlink();
  void playAction(const data::ActionRow& row);
  win::DWORD waitForInputOr(Win32Calls& calls, win::DWORD count, const win::HANDLE* handles,
                            win::DWORD ms);

  PetHost& host_;
  PetValues values_;
  int currentAction_ = data::action::idle;
  bool actionDone_ = false;
  bool busy_ = false;
  bool loopRunning_ = false;
  bool requested_ = false;  // an action was asked for inside a wait of the running loop
  // Every kind of queue input wakes a wait, a touch or a pen's too, so that a tap is handled
  // at once rather than when the wait ends. A system that does not know the pointer and
  // touch classes refuses the mask; the waits then go on without them.
  win::DWORD wakeMask_ = win::QS_ALLINPUT_LOW | win::QS_POINTER | win::QS_TOUCH;
  FineTimer fineTimer_;
};

}  // namespace tibbo
