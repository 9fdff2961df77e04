/*
 * Holds the toolkit-independent part of the host window: the loading order, controls built from
 * the template, timers parked by the pointer, queued destruction, the first activation, keys,
 * menus, and carrying the window by a press. The toolkit side supplies the hooks this code calls
 * (made, show, makeTimer, makeStage, queueDestruction, queueFirstActivation, carryTo and others).
 * It reports back through methods such as destroyed, firstActivationArrived and
 * pointerMovedWhileCarried. The program's handlers in events_ run only while event delivery is on,
 * and several also stop once destroying_ is set.
 */
#include "platform/host_window_core.h"

#include <algorithm>
#include <utility>

#include "platform/event_pump.h"

namespace tibbo::platform {

bool HostWindowCore::load(
    WindowEvents events, std::unique_ptr<HostWindow>& loaded,
    const std::function<std::unique_ptr<HostWindowCore>(WindowEvents)>& make) {
  setEventDelivery(false);
  // created is copied before events is moved into make, since the moved-from events can no longer
  // be relied on to hold it.
  std::function<void()> created = events.created;
  std::unique_ptr<HostWindowCore> window = make(std::move(events));
  if (!window || !window->made()) {
    setEventDelivery(true);
    return false;
  }
  HostWindowCore* shown = window.get();
  // loaded takes ownership before delivery comes back on and before created runs, so that handler
  // can find the window through it; shown keeps a raw pointer for the show() call afterwards.
  loaded = std::move(window);  // the created handler works on the window through this
  setEventDelivery(true);
  if (created) created();
  shown->show();
  return true;
}

HostWindowCore::HostWindowCore(int width, int height, WindowEvents events)
    : events_(std::move(events)), width_(width), height_(height) {}

void HostWindowCore::addControl(const ControlTemplate& control) {
  switch (control.kind) {
    case ControlKind::button:
      addButton(control);
      break;
    case ControlKind::label:
      addLabel(control);
      break;
    case ControlKind::timer: {
      std::function<void()> onTick;
      if (auto handler = events_.ticked.find(control.name); handler != events_.ticked.end())
        onTick = handler->second;
      // A timer that waits for the pointer starts parked: until it has come over its stage
      // the pointer counts as off it.
      const bool waitsForPointer = events_.pointerTimers.count(control.name) != 0;
      timers_.emplace(control.name, makeTimer(control.periodMs, onTick, waitsForPointer));
      break;
    }
    case ControlKind::animationObject:
      spriteTemplates_.insert(control.name);
      break;
    case ControlKind::animationBox: {
      Stage::PressHandler onPress;
      if (auto handler = events_.leftButtonPressed.find(control.name);
          handler != events_.leftButtonPressed.end())
        onPress = handler->second;
      std::unique_ptr<Stage> made = makeStage(control, onPress);
      // Any stage's paint may be the last one the first activation waits for, so every paint
      // checks again.
      made->onPainted = [this] { firstActivationMayBeDue(); };
      made->onPointerCrossed = [this, name = control.name](bool over) {
        pointerCrossed(name, over);
      };
      stages_.emplace(control.name, std::move(made));
      break;
    }
  }
}

void HostWindowCore::pointerCrossed(const std::string& stage, bool over) {
  // Each timer tied to this stage is parked when the pointer leaves and unparked when it enters; a
  // listed timer name with no timer made for it is skipped.
  for (const auto& [timer, stageName] : events_.pointerTimers)
    if (stageName == stage)
      if (auto found = timers_.find(timer); found != timers_.end()) found->second->setParked(!over);
}

void HostWindowCore::setWidth(int width) {
  width_ = std::clamp(width, 0, maxWindowSide);
  applySize();
}

void HostWindowCore::setHeight(int height) {
  height_ = std::clamp(height, 0, maxWindowSide);
  applySize();
}

void HostWindowCore::requestDestruction(bool atOnce) {
  if (atOnce) {
    destroyNow();
    return;
  }
  // destructionQueued_ folds repeated queued requests into one pending destruction until it
  // arrives.
  if (!destructionQueued_) {
    destructionQueued_ = true;
    queueDestruction();
  }
}

void HostWindowCore::queuedDestructionArrived() {
  destructionQueued_ = false;
  destroyNow();
}

void HostWindowCore::destroyNow() {
  // destroying_ is set by destroyed(), so a destroyNow after destruction has begun does nothing.
  if (destroying_) return;
  destroyNative();
}

void HostWindowCore::destroyed() {
  destroying_ = true;
  // destroying_ is set before the handler runs, so anything the handler triggers already sees the
  // window as going.
  if (eventDeliveryEnabled() && events_.willBeDestroyed) events_.willBeDestroyed();
}

// The first activation is raised once the window is both active and painted. It is raised
// from the event loop rather than from inside a paint or an activation, because its handler
// runs the scheduler and does not come back.
void HostWindowCore::firstActivationMayBeDue() {
  if (activatedOnce_ || firstActivationQueued_ || destroying_) return;
  // A window shown without focus counts as active here, so the first activation does not wait for
  // focus.
  if (!active() && !shownWithoutFocus_) return;
  // With no stages, all_of gives true, and only the activity condition matters.
  const bool painted = std::all_of(stages_.begin(), stages_.end(),
                                   [](const auto& stage) { return stage.second->painted(); });
  if (!painted) return;
  firstActivationQueued_ = true;
  queueFirstActivation();
}

void HostWindowCore::firstActivationArrived() {
  // activatedOnce_ is set even when the handler is skipped, so the first activation never comes
  // round again.
  activatedOnce_ = true;
  if (eventDeliveryEnabled() && events_.firstActivated && !destroying_) events_.firstActivated();
}

void HostWindowCore::shownWithoutFocus() {
  shownWithoutFocus_ = true;
  firstActivationMayBeDue();
}

// Esc alone is a close request, and nothing objects to closing. The Menu key alone and
// Shift+F10 open the context menu, as everywhere on the desktop.
bool HostWindowCore::keyPressed(const KeyStroke& key) {
  const bool modified = key.shift || key.control || key.alt;
  const bool shiftOnly = key.shift && !key.control && !key.alt;
  if ((key.key == KeyStroke::Key::menu && !modified) ||
      (key.key == KeyStroke::Key::f10 && shiftOnly)) {
    contextMenuRequested(std::nullopt);
    return true;
  }
  // Esc with any of Shift, Control or Alt is left to others by returning false; plain Esc destroys
  // the window at once rather than queuing it.
  if (key.key != KeyStroke::Key::escape || modified) return false;
  destroyNow();
  return true;
}

void HostWindowCore::contextMenuRequested(std::optional<ScreenPoint> at) {
  if (!eventDeliveryEnabled() || destroying_ || !events_.menuWanted) return;
  // An empty item list shows nothing; at is nullopt for keyboard requests, which leaves the
  // placing to showMenu.
  const std::vector<MenuItem> items = events_.menuWanted();
  if (!items.empty()) showMenu(items, at);
}

void HostWindowCore::menuItemChosen(int id) {
  if (eventDeliveryEnabled() && !destroying_ && events_.menuChosen) events_.menuChosen(id);
}

bool HostWindowCore::buttonClicked(const std::string& name) {
  if (!eventDeliveryEnabled()) return false;
  auto handler = events_.clicked.find(name);
  if (handler == events_.clicked.end()) return false;
  handler->second();
  return true;
}

void HostWindowCore::plateLeftButtonPressed() {
  if (eventDeliveryEnabled() && events_.plateLeftButtonPressed) events_.plateLeftButtonPressed();
}

void HostWindowCore::carryOnDrag() {
  const std::optional<ScreenPoint> press = pressBeingHandled();
  // Outside a press's handler no press is being handled, so the call does nothing then.
  if (!press) return;
  carriedFrom_ = press;
  carrying_ = false;
  carriedBySystem_ = false;
  carryArmed();
}

bool HostWindowCore::pointerMovedWhileCarried(ScreenPoint at, bool leftButtonHeld) {
  if (!carriedFrom_) return false;
  // The release may have been delivered elsewhere (another grab took the pointer).
  if (!leftButtonHeld) {
    carryEnded();
    return false;
  }
  const ScreenPoint from = *carriedFrom_;
  if (!carrying_) {
    // Until the pointer passes the drag threshold nothing moves and false is returned; once it is
    // past, carrying_ stays set for every later move of this carry.
    if (!pastDragThreshold(from, at)) return false;
    carrying_ = true;
  }
  // When carryTo returns false, the system has taken over the move. The carry ends here without
  // placeChosen, and carriedBySystemEnded raises it when the system's move finishes.
  if (!carryTo(from, at)) {
    carriedBySystem_ = true;
    carryEnded();
  }
  return true;
}

void HostWindowCore::carryEnded() {
  // Only a carry that actually moved the window raises placeChosen; a release before the threshold
  // leaves the place unchosen.
  const bool putDown = carrying_ && !carriedBySystem_;
  carriedFrom_.reset();
  carrying_ = false;
  if (putDown) placeChosen();
}

void HostWindowCore::carriedBySystemEnded() {
  if (!carriedBySystem_) return;
  carriedBySystem_ = false;
  placeChosen();
}

void HostWindowCore::placeChosen() {
  if (eventDeliveryEnabled() && !destroying_ && events_.placeChosen) events_.placeChosen();
}

void HostWindowCore::setTimerPeriod(std::string_view timer, int ms) {
  if (auto found = timers_.find(timer); found != timers_.end()) found->second->setPeriod(ms);
}

int HostWindowCore::timerPeriod(std::string_view timer) const {
  auto found = timers_.find(timer);
  return found == timers_.end() ? 0 : found->second->period();
}

Stage* HostWindowCore::stage(std::string_view name) const {
  auto found = stages_.find(name);
  return found == stages_.end() ? nullptr : found->second.get();
}

int HostWindowCore::createSprite(std::string_view stageName, std::string_view spriteTemplate,
                                 int left, int top) {
  Stage* found = stage(stageName);
  // Both the stage and the sprite template must exist; returning 0 tells the caller that no sprite
  // was made.
  if (found == nullptr || spriteTemplates_.find(spriteTemplate) == spriteTemplates_.end()) return 0;
  return found->createSprite(left, top);
}

void HostWindowCore::setSpritePicture(std::string_view stageName, int sprite, Bytes picture,
                                      std::string keepAs, std::string source) {
  if (Stage* found = stage(stageName))
    found->setSpritePicture(sprite, std::move(picture), std::move(keepAs), std::move(source));
}

void HostWindowCore::setPointer(std::string_view stageName, ByteView pointer) {
  if (Stage* found = stage(stageName)) found->setPointer(pointer);
}

}  // namespace tibbo::platform
