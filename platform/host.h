#pragma once
// The host's process-wide services: start, event delivery, pumping, ending.
#include <string>

namespace tibbo::platform {

// Prepares the window toolkit and makes the program's folder the current directory.
// Without a display it says so on standard error and returns false.
bool initialiseHost();
bool hostHasDisplay();

// Handlers of the program run only while event delivery is on: it is off while a window
// is being loaded and from the moment the program starts ending.
bool eventDeliveryEnabled();
void setEventDelivery(bool on);

// The routine that End program runs, once, before the process ends.
void registerExitRoutine(void (*routine)());

// What SIGTERM, SIGINT and SIGHUP do: they arrive as events, dispatched like any other,
// so that the program can close the way it closes on a close request.
void onCloseSignals(void (*handler)());

// Runs the exit routine once, unloads the outside libraries the program bound, stops and
// awaits every sound, and ends the process with the code (-1 reaches the shell as 255). Does not
// return: nothing below the caller is unwound.
[[noreturn]] void endProgram(int code);

// Dispatches whatever is waiting (input, timers, repaints) until nothing is left.
// Never blocks.
void processEvents();

// The host's own message loop, for when the pet window's first activation comes late.
void runMessageLoop();

// The pointer's position in screen pixels. The hover timer asks for it ten times a second,
// and asking the X server is a round trip each time, which would cost more than the rest
// of the idle pet together. So the position comes from the pointer's own events on the
// stage, which report it whenever it enters, moves over or leaves the stage: exact while
// the pointer is over the stage, which is the only place where it matters, and where it
// left the stage otherwise; a crossing asks the server once (see AnimationBox). Until the
// first such event the pointer counts as off the stage, far away from every window.
struct PointerPosition {
  int x = 0, y = 0;
};
inline constexpr PointerPosition pointerNotYetSeen{-100000, -100000};
PointerPosition mousePosition();
// Where a pointer event on one of our windows saw the pointer, in screen pixels.
void notePointerPosition(int x, int y);

// Opens the address in the user's browser; failures are ignored.
void openWebPage(const std::string& address);

}  // namespace tibbo::platform
