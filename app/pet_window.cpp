#include "app/pet_window.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "app/pet_menu.h"
#include "app/pet_window_host.h"
#include "app/pet_window_template.h"
#include "app/skin_engine_setup.h"
#include "behaviour/body_regions.h"
#include "behaviour/scheduler.h"
#include "behaviour/sound_cues.h"
#include "data/action_table.h"
#include "data/frame_names.h"
#include "platform/event_pump.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/host_window.h"
#include "platform/run_time_error.h"
#include "platform/settings_store.h"
#include "platform/texts.h"

namespace tibbo {
namespace {

std::unique_ptr<platform::HostWindow> petWindow;
std::unique_ptr<PetWindowHost> catHost;
std::unique_ptr<Scheduler> scheduler;
std::unique_ptr<platform::SettingsStore> userSettings;
std::unique_ptr<PetMenu> petMenu;
void (*skinSteps)() = [] { dressPetWindow(); };

platform::WindowEvents petWindowEvents(void (*firstActivated)()) {
  platform::WindowEvents events;
  events.created = onPetWindowCreated;
  events.firstActivated = firstActivated;
  events.willBeDestroyed = onPetWindowWillBeDestroyed;
  events.clicked[closeButtonName] = onCloseButtonClicked;
  // The handlers reach the cat once the window's creation has attached it.
  events.ticked[hoverTimerName] = [] {
    if (catHost) onHoverTick(*catHost);
  };
  // The pointer's picture shows only over the stage: off it, the hover timer rests.
  events.pointerTimers[hoverTimerName] = stageName;
  events.ticked[soundSyncTimerName] = [] {
    if (scheduler)
      soundCue(scheduler->host(), scheduler->values().soundsDir, scheduler->currentAction());
  };
  events.leftButtonPressed[stageName] = [](int x, int y) {
    if (scheduler) onStageLeftButtonPressed(*scheduler, x, y);
  };
  // The band under the stage, round the label, is a handle for the window as well.
  events.plateLeftButtonPressed = [] { petWindow->carryOnDrag(); };
  events.menuWanted = [] {
    return petMenu ? petMenu->items(scheduler.get()) : std::vector<platform::MenuItem>{};
  };
  events.menuChosen = [](int id) {
    if (petMenu) petMenu->choose(id, scheduler.get());
  };
  events.placeChosen = [] {
    if (petMenu) petMenu->placeChosen();
  };
  return events;
}

}  // namespace

int programStart() { return programStart(onPetWindowFirstActivated); }

int programStart(void (*firstActivated)(), void (*dress)()) {
  if (dress != nullptr) skinSteps = dress;
  if (!platform::initialiseHost()) return platform::runTimeErrorExitCode;
  // Its frames, its sounds and the engine's library lie in the program's folder; a folder
  // taken at a guess (the current one) would be written into and read from in its place.
  if (platform::runDirectory().empty()) {
    std::fprintf(stderr, "tibbo: cannot find the folder the program lies in.\n");
    platform::raiseRunTimeError(platform::startWindowLoadFailedMessage);
  }
  platform::registerExitRoutine(releaseFolderTexts);
  // Read once, here: what is wrong with the file is said before the window opens.
  userSettings = std::make_unique<platform::SettingsStore>(platform::userSettingsStore());
  // Esc, the button or an error inside a scene end the program inside one of its waits:
  // the scene's raise of the timer's resolution ends with it.
  platform::registerEndStep([] {
    if (scheduler) scheduler->releaseFineTimer();
  });
  if (!platform::HostWindow::load(petWindowTemplate(), petWindowEvents(firstActivated), petWindow))
    platform::raiseRunTimeError(platform::startWindowLoadFailedMessage);
  // A request to end from the system closes the pet like a close request of its window.
  platform::onCloseSignals([] { petWindow->requestDestruction(true); });
  // Normally the first activation runs the pet from here on and the process ends inside
  // it; the loop only runs until then.
  platform::runMessageLoop();
  return 0;
}

void onPetWindowCreated() {
  PetValues values;
  values.animationsDir = platform::joinTexts(platform::runDirectory(),
                                             "/" + std::string(data::animationsFolder) + "/");
  values.soundsDir =
      platform::joinTexts(platform::runDirectory(), "/" + std::string(data::soundsFolder) + "/");
  values.catSprite = petWindow->createSprite(stageName, catSpriteTemplateName, 0, 0);
  petWindow->setHeight(petWindowHeight);
  petWindow->setWidth(petWindowWidth);
  if (userSettings) {
    petMenu = std::make_unique<PetMenu>(*petWindow, *userSettings);
    petMenu->applySettings();  // before the window is shown
  }
  // The hover timer runs from now on, and a press may come before the first activation.
  attachBehaviourToPetWindow(std::move(values));
  skinSteps();
}

void attachBehaviourToPetWindow(PetValues values) {
  if (scheduler) return;
  catHost = std::make_unique<PetWindowHost>(*petWindow);
  scheduler = std::make_unique<Scheduler>(*catHost, std::move(values));
}

Scheduler* petScheduler() { return scheduler.get(); }

platform::HostWindow* loadedPetWindow() { return petWindow.get(); }

void onPetWindowFirstActivated() {
  if (!scheduler) return;
  scheduler->showFrame(data::blinkFrames[0]);
  scheduler->run(data::action::idle);
}

void onPetWindowWillBeDestroyed() { platform::endProgram(0); }

void onCloseButtonClicked() { petWindow->requestDestruction(false); }

void releaseFolderTexts() {
  if (scheduler) scheduler->releaseFolderTexts();
}

}  // namespace tibbo
