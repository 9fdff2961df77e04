/*
 * Builds the pet's context menu from the stored settings and the scheduler's state, and carries
 * out the item the user picks. The settings store is the shared state: items reads it to set each
 * check, choose flips one setting in it and then pushes the stored value to the sound player or
 * the window, and placeChosen writes the window's corner and monitor into it. applySettings reads
 * the same store before the window is shown. Body-part items use their region numbers as ids, so
 * any id outside menu_item goes to the scheduler.
 */
#include "app/pet_menu.h"

#include <cstdio>
#include <string>

#include "app/pet_window_template.h"
#include "behaviour/body_regions.h"
#include "behaviour/scheduler.h"
#include "data/body_regions.h"
#include "data/user_words.h"
#include "platform/sound_player.h"
#include "platform/texts.h"
#include "platform/translation.h"
#include "platform/user_settings.h"
#include "settings/window_place.h"

namespace tibbo {
namespace {

using platform::MenuItem;
using platform::translated;

// The English text is passed through translated, so the item shows the user's language; items are
// enabled unless told otherwise.
MenuItem command(int id, const char* english, bool enabled = true) {
  MenuItem item;
  item.id = id;
  item.text = translated(english);
  item.enabled = enabled;
  return item;
}

// Built on command with the default, so a check item is always enabled.
MenuItem check(int id, const char* english, bool checked) {
  MenuItem item = command(id, english);
  item.kind = MenuItem::Kind::check;
  item.checked = checked;
  return item;
}

// Only the kind is set; a separator keeps MenuItem's default id and text.
MenuItem separator() {
  MenuItem item;
  item.kind = MenuItem::Kind::separator;
  return item;
}

// The monitor whose screen holds the window's middle, or else its top-left corner.
const settings::Monitor* monitorUnder(const std::vector<settings::Monitor>& monitors,
                                      settings::ScreenPoint middle, settings::ScreenPoint corner) {
  // The middle is tried against every monitor before the corner is. Right and bottom edges are
  // excluded: a monitor at x 0 with width 1920 holds x 1919 but not x 1920.
  for (const settings::ScreenPoint point : {middle, corner})
    for (const settings::Monitor& monitor : monitors) {
      const settings::ScreenRect& r = monitor.screen;
      if (point.x >= r.x && point.y >= r.y && point.x - r.x < r.width && point.y - r.y < r.height)
        return &monitor;
    }
  // Reached when neither point lies on any monitor, which includes an empty monitor list.
  return nullptr;
}

}  // namespace

PetMenu::PetMenu(platform::HostWindow& window, platform::SettingsStore& store)
    : window_(window), store_(store) {}

void PetMenu::applySettings() {
  const settings::Settings& chosen = store_.settings();
  // Settings only switch sound off and keep-on-top on, so defaults are left as the platform has
  // them.
  if (!chosen.sound) platform::setSoundOn(false);
  if (chosen.keepOnTop) window_.setKeepOnTop(true);
  // With no saved place, or remembering turned off, the window stays where it opens.
  if (!chosen.rememberPlace || !chosen.place) return;
  const std::vector<settings::Monitor> monitors = window_.monitors();
  const settings::ScreenPoint place =
      settings::placeToOpen(chosen.place, window_.width(), window_.height(), monitors);
  // The window moves only when placeToOpen returns the saved corner unchanged; any other answer,
  // or no monitors, leaves the opening position.
  if (!monitors.empty() && place == chosen.place->corner) window_.moveTo(place.x, place.y);
}

std::vector<MenuItem> PetMenu::items(const Scheduler* cat) const {
  // A null scheduler counts as not idle, so every body part is greyed out until the window has its
  // cat.
  const bool idle = cat != nullptr && !cat->busy();
  // Play's own id 0 is not in menu_item, and it only opens its submenu.
  MenuItem play = command(0, data::words::play);
  play.kind = MenuItem::Kind::submenu;
  for (const data::BodyRegion& region : data::bodyRegions) {
    // Region numbers start at 1, so region 1 takes name index 0.
    play.items.push_back(
        command(region.number,
                data::words::bodyPartNames[static_cast<std::size_t>(region.number - 1)], idle));
  }
  // Each check mirrors the store at the moment the menu is built. Start-with-desktop is asked of
  // the system each time instead.
  const settings::Settings& chosen = store_.settings();
  return {play,
          separator(),
          check(menu_item::sound, data::words::sound, chosen.sound),
          check(menu_item::keepOnTop, data::words::keepOnTop, chosen.keepOnTop),
          check(menu_item::rememberPlace, data::words::rememberPlace, chosen.rememberPlace),
          check(menu_item::startWithDesktop, data::words::startWithDesktop,
                platform::startsWithDesktop()),
          separator(),
          command(menu_item::about, data::words::aboutTibbo),
          command(menu_item::quit, data::words::quit)};
}

void PetMenu::choose(int id, Scheduler* cat) {
  // This is a reference into the store, so it is read before the setter runs. The value applied
  // afterwards is read again from the store.
  const settings::Settings& chosen = store_.settings();
  switch (id) {
    case menu_item::sound:
      // The value passed on is the one the store holds after the setter, not the value computed
      // here.
      store_.setSound(!chosen.sound);
      platform::setSoundOn(store_.settings().sound);
      return;
    case menu_item::keepOnTop:
      store_.setKeepOnTop(!chosen.keepOnTop);
      window_.setKeepOnTop(store_.settings().keepOnTop);
      return;
    case menu_item::rememberPlace:
      // Only stored; applySettings reads it at the next start.
      store_.setRememberPlace(!chosen.rememberPlace);
      return;
    case menu_item::startWithDesktop: {
      // The current state comes from the system. A failure is only printed, and the check shows
      // the system's actual state the next time the menu opens.
      const bool start = !platform::startsWithDesktop();
      if (!platform::setStartWithDesktop(start)) {
        const char* line = start ? translated("cannot make the pet start with the desktop.")
                                 : translated("cannot stop the pet starting with the desktop.");
        std::fprintf(stderr, "tibbo: %s\n", line);
      }
      return;
    }
    case menu_item::about:
      window_.showAbout(aboutNote());
      return;
    case menu_item::quit:
      // This is the same request as the close button's handler makes.
      window_.requestDestruction(false);
      return;
    default:
      // Play (id 0) and every region number land here; without a scheduler the pick is ignored.
      if (cat != nullptr) playBodyPart(*cat, id);
  }
}

void PetMenu::placeChosen() {
  const std::vector<settings::Monitor> monitors = window_.monitors();
  // The middle uses integer halves: left 100 with width 301 gives middle x 250. When no monitor
  // holds either point, nothing is stored and the previous place stays.
  const settings::ScreenPoint corner{window_.left(), window_.top()};
  const settings::ScreenPoint middle{corner.x + window_.width() / 2,
                                     corner.y + window_.height() / 2};
  if (const settings::Monitor* monitor = monitorUnder(monitors, middle, corner))
    store_.setPlace({corner, monitor->screen});
}

platform::AboutNote PetMenu::aboutNote() const {
  platform::AboutNote note;
  note.title = translated(data::words::aboutTibbo);
  note.name = "Tibbo";
  // The version line is filled from TIBBO_VERSION; the name and identification text are not
  // translated.
  note.version = platform::withTexts(translated(data::words::versionLine), {TIBBO_VERSION});
  note.summary = translated(data::words::aboutSummary);
  note.licence = translated(data::words::licenceLine);
  note.identification = identificationText;
  note.closeCaption = translated(data::words::closeAbout);
  return note;
}

}  // namespace tibbo
