#pragma once
// Handing the host's events (input, timers, repaints) to the program's handlers.

namespace tibbo::platform {

// Handlers of the program run only while event delivery is on: it is off while a window
// is being loaded and from the moment the program starts ending.
bool eventDeliveryEnabled();
void setEventDelivery(bool on);

// Dispatches whatever is waiting (input, timers, repaints) until nothing is left.
// Never blocks.
void processEvents();

// The host's own message loop, for when the pet window's first activation comes late.
void runMessageLoop();

}  // namespace tibbo::platform
