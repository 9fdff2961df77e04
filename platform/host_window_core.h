#pragma once
// How the program's window behaves, the same on every system: its size, its timers by name
// and their park, its stages and sprite templates, the first activation, a close request and
// queued destruction, a press that carries the window. Each system's window (GtkHostWindow,
// Win32HostWindow) makes the native window and its controls, translates the system's events
// into the calls below, and carries out what the hooks ask; it decides nothing itself.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/host_window.h"
#include "platform/message_timer.h"
#include "platform/stage.h"

namespace tibbo::platform {

// A point on the screen, in the system's own pixels.
struct ScreenPoint {
  int x = 0, y = 0;
};

// A key as the window's policy knows it, with the modifiers held.
struct KeyStroke {
  enum class Key { escape, menu, f10, other };
  Key key = Key::other;
  bool shift = false, control = false, alt = false;
};

class HostWindowCore : public HostWindow {
 public:
  // With event delivery off, `make` makes the system's window from `events`; then delivery
  // comes back on, `created` is raised and the window is shown (HostWindow::load).
  static bool load(WindowEvents events, std::unique_ptr<HostWindow>& loaded,
                   const std::function<std::unique_ptr<HostWindowCore>(WindowEvents)>& make);

  int width() const final { return width_; }
  int height() const final { return height_; }
  void setWidth(int width) final;
  void setHeight(int height) final;
  bool visible() const final { return !destroying_ && shown(); }
  void requestDestruction(bool atOnce) final;
  void carryOnDrag() final;
  void setTimerPeriod(std::string_view timer, int ms) final;
  int timerPeriod(std::string_view timer) const final;
  int createSprite(std::string_view stage, std::string_view spriteTemplate, int left,
                   int top) final;
  void setSpritePicture(std::string_view stage, int sprite, Bytes picture, std::string keepAs,
                        std::string source) final;
  void setPointer(std::string_view stage, ByteView pointer) final;

 protected:
  HostWindowCore(int width, int height, WindowEvents events);

  // Makes one control of the template through the hooks below; the system calls it for
  // each control in the order that stacks the first on top.
  void addControl(const ControlTemplate& control);

  // What the system reports, translated.
  void activeChanged() { firstActivationMayBeDue(); }
  void firstActivationArrived();    // the event queued by queueFirstActivation()
  void queuedDestructionArrived();  // the event queued by queueDestruction()
  void destroyed();                 // the native window is being destroyed
  void closeRequested() { destroyNow(); }
  // True when the key was the window's to take.
  bool keyPressed(const KeyStroke& key);
  // True when the button has a handler, which has run.
  bool buttonClicked(const std::string& name);
  void plateLeftButtonPressed();
  // The pointer moved while a press may carry the window. True while the window is carried.
  bool pointerMovedWhileCarried(ScreenPoint at, bool leftButtonHeld);
  // The press that could carry the window is over (released, or the pointer taken away).
  // When the window was carried by carryTo(), it has been put somewhere new.
  void carryEnded();
  // The system's own move of the window (carryTo() said false) has ended.
  void carriedBySystemEnded();
  // A right-button press at `at` on the screen, or (nothing) the keyboard's menu key.
  void contextMenuRequested(std::optional<ScreenPoint> at);
  // The user picked the menu's item `id`; called from the event loop after the menu closed.
  void menuItemChosen(int id);
  // The window is on screen and painted, and the desktop did not give it the focus (no
  // window manager focuses it at login, or one that does not focus new windows): the
  // showing stands for the first activation, which still comes once.
  void shownWithoutFocus();

  bool destroying() const { return destroying_; }
  // Where the press that may carry the window was; nothing when none may.
  std::optional<ScreenPoint> carriedFrom() const { return carriedFrom_; }
  // The carrying goes on, as if the press had been at `from` (the window was placed anew).
  void carryOnFrom(ScreenPoint from) { carriedFrom_ = from; }

  // What the system does when asked.
  virtual bool made() const = 0;
  virtual void show() = 0;
  virtual bool shown() const = 0;
  virtual bool active() const = 0;
  virtual void applySize() = 0;  // width() by height(), keeping the top-left corner
  virtual void destroyNative() = 0;
  // Each raises the matching ...Arrived() from the event loop, later.
  virtual void queueDestruction() = 0;
  virtual void queueFirstActivation() = 0;
  virtual void addButton(const ControlTemplate& control) = 0;
  virtual void addLabel(const ControlTemplate& control) = 0;
  virtual std::unique_ptr<MessageTimer> makeTimer(int periodMs, std::function<void()> onTick,
                                                  bool parked) = 0;
  virtual std::unique_ptr<Stage> makeStage(const ControlTemplate& control,
                                           Stage::PressHandler onLeftButtonPressed) = 0;
  // Carrying: where the left-button press being handled was (nothing when no such press is
  // being handled); whether a move from `from` to `to` is past the system's drag threshold;
  // and the window's moves, from the first past the threshold on. False from carryTo():
  // the system carries the window on by itself (the window manager's move).
  virtual std::optional<ScreenPoint> pressBeingHandled() const = 0;
  virtual void carryArmed() {}
  virtual bool pastDragThreshold(ScreenPoint from, ScreenPoint to) const = 0;
  virtual bool carryTo(ScreenPoint from, ScreenPoint to) = 0;
  // Opens the system's own popup menu of `items` at `at` (nothing: by the window, for the
  // keyboard) without stopping the event loop's other work; the item picked is reported by
  // menuItemChosen(). A menu that is already open is closed first.
  virtual void showMenu(const std::vector<MenuItem>& items, std::optional<ScreenPoint> at) = 0;

 private:
  void destroyNow();
  void firstActivationMayBeDue();
  void pointerCrossed(const std::string& stage, bool over);
  void placeChosen();
  Stage* stage(std::string_view name) const;

  WindowEvents events_;
  int width_, height_;  // template pixels
  std::map<std::string, std::unique_ptr<Stage>, std::less<>> stages_;
  std::map<std::string, std::unique_ptr<MessageTimer>, std::less<>> timers_;
  std::set<std::string, std::less<>> spriteTemplates_;
  bool activatedOnce_ = false;
  bool shownWithoutFocus_ = false;
  bool firstActivationQueued_ = false;
  bool destroying_ = false;
  bool destructionQueued_ = false;
  std::optional<ScreenPoint> carriedFrom_;
  bool carrying_ = false;  // past the threshold
  bool carriedBySystem_ = false;
};

}  // namespace tibbo::platform
