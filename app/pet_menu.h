#pragma once
// The pet's context menu and the user's settings it changes: what the menu offers, what each
// item does, and the settings put to work when the pet starts and when it is put down.
#include <vector>

#include "platform/host_window.h"
#include "platform/settings_store.h"
#include "platform/window_template.h"

namespace tibbo {

class Scheduler;

// The menu's items by id: the body parts under Play are 1..17, their region numbers.
namespace menu_item {
inline constexpr int sound = 101;
inline constexpr int keepOnTop = 102;
inline constexpr int rememberPlace = 103;
inline constexpr int startWithDesktop = 104;
inline constexpr int about = 105;
inline constexpr int quit = 106;
}  // namespace menu_item

class PetMenu {
 public:
  PetMenu(platform::HostWindow& window, platform::SettingsStore& store);

  // Before the window is first shown: the sound, keeping on top, and the place the user put
  // it, when it is to be remembered and still lies whole on a monitor connected now (otherwise
  // the window stays where it opens, centred).
  void applySettings();

  // What the menu shows now: the parts greyed while `cat` plays a scene (or has none), each
  // check as it stands (starting with the desktop as the system has it now).
  std::vector<platform::MenuItem> items(const Scheduler* cat) const;

  // The item picked. Play plays the part as a press on it would; Quit ends the pet as its
  // close button does.
  void choose(int id, Scheduler* cat);

  // The user put the window down somewhere new: the place is kept, with its monitor.
  void placeChosen();

 private:
  platform::AboutNote aboutNote() const;

  platform::HostWindow& window_;
  platform::SettingsStore& store_;
};

}  // namespace tibbo
