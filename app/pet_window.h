#pragma once
// The pet window's life: start, creation, first activation, the close button, the end.

namespace tibbo {
namespace platform {
class HostWindow;
}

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

// Lets the cat's behaviour work on the loaded pet window (done when it is created).
void attachBehaviourToPetWindow();

// The loaded pet window, for benchmarks that change it before the scheduler starts;
// null before loading.
platform::HostWindow* loadedPetWindow();

}  // namespace tibbo
