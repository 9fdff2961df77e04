#pragma once
// The pet window's life: start, creation, first activation, the close button, the end.
#include "behaviour/pet_values.h"

namespace tibbo {
namespace platform {
class HostWindow;
}
class Scheduler;

// The program's entry: starts the host, loads the pet window and hands over to the
// scheduler on its first activation. Returns only when the host cannot start.
int programStart();
// The same with another first-activated handler and, unless null, other skin steps at the
// end of the created handler (for benchmarks).
int programStart(void (*firstActivated)(), void (*dress)() = nullptr);

void onPetWindowCreated();
void onPetWindowFirstActivated();
void onPetWindowWillBeDestroyed();
void onCloseButtonClicked();
// The exit routine: releases the folder texts.
void releaseFolderTexts();

// Lets the cat's behaviour work on the loaded pet window with the values prepared for it
// (done when it is created): its host and its scheduler are made, once.
void attachBehaviourToPetWindow(PetValues values);

// The cat's scheduler on the pet window, for first-activated handlers that start it with
// another action; null before the window is created.
Scheduler* petScheduler();

// The loaded pet window, for benchmarks that change it before the scheduler starts;
// null before loading.
platform::HostWindow* loadedPetWindow();

}  // namespace tibbo
