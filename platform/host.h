#pragma once
// The program's start and end on this host.

namespace tibbo::platform {

// Prepares the window toolkit and makes the program's folder the current directory.
// Without a display it says so on standard error and returns false.
bool initialiseHost();
bool hostHasDisplay();

// The routine that endProgram() runs, once, before the process ends.
void registerExitRoutine(void (*routine)());

// The step that every end of the program takes first, once: endProgram() and the run-time
// error alike, before its box. For what must not outlive the program even where it ends
// inside a wait (the timer's raised resolution).
void registerEndStep(void (*step)());
void takeEndStep();

// What SIGTERM, SIGINT and SIGHUP do: they arrive as events, dispatched like any other,
// so that the program can close the way it closes on a close request.
void onCloseSignals(void (*handler)());

// Runs the exit routine once, unloads the outside libraries the program bound, stops and
// awaits every sound, and ends the process with the code (-1 reaches the shell as 255). Does not
// return: nothing below the caller is unwound.
[[noreturn]] void endProgram(int code);

// The system's own last step of endProgram(): the process ends at once with the code.
[[noreturn]] void endProcess(int code);

}  // namespace tibbo::platform
