// The pet's menu: what it offers as the cat and the settings stand, what each choice changes,
// and the place the pet opens at.
#include "app/pet_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "behaviour/scheduler.h"
#include "data/action_table.h"
#include "platform/files.h"
#include "platform/sound_player.h"
#include "tests/fakes/recording_host.h"
#include "tests/fakes/temp_folder.h"

namespace tibbo {
namespace {

using platform::MenuItem;
using settings::Monitor;
using settings::SavedPlace;
using testing::TempFolder;

// The window as the menu sees it: what it was asked to do.
class RecordingWindow final : public platform::HostWindow {
 public:
  // left and top report place, which moveTo updates, so the spot where the menu puts the window
  // can be read back.
  int left() const override { return place.x; }
  int top() const override { return place.y; }
  // A fixed 317 by 471 size, which decides whether the whole window lies on a monitor in the place
  // test.
  int width() const override { return 317; }
  int height() const override { return 471; }
  void setWidth(int) override {}
  void setHeight(int) override {}
  bool visible() const override { return true; }
  // Each destruction request is recorded with its atOnce flag, for the quit check.
  void requestDestruction(bool atOnce) override { destructions.push_back(atOnce); }
  void carryOnDrag() override {}
  void setTimerPeriod(std::string_view, int) override {}
  int timerPeriod(std::string_view) const override { return 0; }
  int createSprite(std::string_view, std::string_view, int, int) override { return 0; }
  void setSpritePicture(std::string_view, int, Bytes, std::string, std::string) override {}
  void setPointer(std::string_view, ByteView) override {}
  void setKeepOnTop(bool on) override { onTop.push_back(on); }
  void moveTo(int x, int y) override { place = {x, y}; }
  std::vector<Monitor> monitors() const override { return connected; }
  void showAbout(const platform::AboutNote& note) override { about = note; }

  // A window that is never moved stays at 100,100, which the place test treats as the system's own
  // centring.
  settings::ScreenPoint place{100, 100};
  std::vector<Monitor> connected;
  std::vector<bool> destructions, onTop;
  std::optional<platform::AboutNote> about;
};

// The user's config folder, for the test alone.
class PetMenuTest : public ::testing::Test {
 protected:
  // XDG_CONFIG_HOME points at the temp folder, so the settings file and the autostart entry land
  // there. The store's callback collects each line it reports, and the choices test expects none.
  void SetUp() override {
    ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    store.emplace(folder / "tibbo/settings.ini",
                  [this](const std::string& line) { said.push_back(line); });
  }
  // The sound choice changes a process-wide switch, so it is turned back on for the tests that
  // follow.
  void TearDown() override {
    ::unsetenv("XDG_CONFIG_HOME");
    platform::setSoundOn(true);
  }
  // Reads at most 64 KiB of the settings file as text.
  std::string settingsText() const {
    const Bytes bytes = platform::readFile(folder / "tibbo/settings.ini", 1 << 16).bytes;
    return {bytes.begin(), bytes.end()};
  }

  TempFolder folder;
  std::vector<std::string> said;
  std::optional<platform::SettingsStore> store;
  RecordingWindow window;
};

// True only when the first item's submenu has all 17 parts and each is enabled, so an empty or
// shorter list gives false.
bool partsEnabled(const std::vector<MenuItem>& items) {
  for (const MenuItem& part : items.at(0).items)
    if (!part.enabled) return false;
  return items.at(0).items.size() == 17;
}

TEST_F(PetMenuTest, ThePartsArePlayableOnlyWhileTheCatIdles) {
  PetMenu menu(window, *store);
  EXPECT_FALSE(partsEnabled(menu.items(nullptr)));
  testing::RecordingHost host;
  Scheduler cat(host, host.petValues);
  std::vector<bool> playable;
  // At time 100 the cat idles, so the parts are enabled. Choosing one starts it playing, and they
  // are disabled while it plays.
  host.at(100, [&] {
    playable.push_back(partsEnabled(menu.items(&cat)));
    menu.choose(2, &cat);  // Chest, from the menu
    playable.push_back(partsEnabled(menu.items(&cat)));
  });
  // Hiding at 200 ends the run started below, which finishes with cymbal as the current action.
  host.hideAt(200);
  cat.run(data::action::idle);
  EXPECT_EQ(playable, (std::vector<bool>{true, false}));
  EXPECT_EQ(cat.currentAction(), data::action::cymbal);

  const std::vector<MenuItem> items = menu.items(nullptr);
  ASSERT_EQ(items.size(), 9u);
  EXPECT_EQ(items[0].kind, MenuItem::Kind::submenu);
  EXPECT_EQ(items[0].items[1].text, "Chest");
  EXPECT_EQ(items[2].id, menu_item::sound);
  EXPECT_TRUE(items[2].checked);  // on, as without a settings file
  // Items 3 to 5 are keep on top, remember place and start with the desktop, and each is off by
  // default.
  for (const std::size_t unchecked : {3u, 4u, 5u}) EXPECT_FALSE(items[unchecked].checked);
  EXPECT_EQ(items[8].id, menu_item::quit);
}

TEST_F(PetMenuTest, EachChoiceChangesItsSettingAndTheChecksShowIt) {
  PetMenu menu(window, *store);
  menu.choose(menu_item::sound, nullptr);
  menu.choose(menu_item::keepOnTop, nullptr);
  menu.choose(menu_item::rememberPlace, nullptr);
  menu.choose(menu_item::startWithDesktop, nullptr);
  std::vector<MenuItem> items = menu.items(nullptr);
  EXPECT_FALSE(items[2].checked);
  EXPECT_TRUE(items[3].checked);
  EXPECT_TRUE(items[4].checked);
  EXPECT_TRUE(items[5].checked);
  // Turning keep on top on also tells the window at once.
  EXPECT_EQ(window.onTop, std::vector<bool>{true});
  EXPECT_NE(settingsText().find("sound=false"), std::string::npos) << settingsText();
  // Starting with the desktop writes autostart/tibbo.desktop under the config folder.
  EXPECT_TRUE(platform::readFile(folder / "autostart/tibbo.desktop", 1 << 16));

  menu.choose(menu_item::keepOnTop, nullptr);
  menu.choose(menu_item::startWithDesktop, nullptr);
  items = menu.items(nullptr);
  EXPECT_FALSE(items[3].checked);
  EXPECT_FALSE(items[5].checked);  // read back from the folder
  EXPECT_EQ(window.onTop, (std::vector<bool>{true, false}));
  EXPECT_EQ(platform::readFile(folder / "autostart/tibbo.desktop", 1 << 16).failure,
            platform::ReadFailure::missing);

  menu.choose(menu_item::about, nullptr);
  ASSERT_TRUE(window.about);
  EXPECT_EQ(window.about->name, "Tibbo");
  EXPECT_EQ(window.about->version.rfind("Version ", 0), 0u);
  menu.choose(menu_item::quit, nullptr);
  EXPECT_EQ(window.destructions, std::vector<bool>{false});  // as the close button does
  EXPECT_TRUE(said.empty());
}

TEST_F(PetMenuTest, APlaceIsKeptWithItsMonitorAndTakenOnlyWhereTheWholeWindowStillLies) {
  // Each monitor is given by its screen rectangle, a second rectangle and whether it is the main
  // one. left lies wholly at negative x.
  const Monitor left{{-1280, 0, 1280, 1024}, {-1280, 0, 1280, 1024}, false};
  const Monitor main{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true};
  const struct {
    const char* what;
    SavedPlace kept;
    std::vector<Monitor> now;
    bool taken;
  } cases[] = {
      {"on the monitor", {{300, 200}, main.screen}, {main}, true},
      {"on a second monitor, left of the first", {{-1000, 100}, left.screen}, {main, left}, true},
      {"that monitor gone", {{-1000, 100}, left.screen}, {main}, false},
      {"half off the screen", {{1800, 200}, main.screen}, {main}, false},
      {"no monitors known", {{300, 200}, main.screen}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store->setRememberPlace(true);
    RecordingWindow putDown;
    putDown.connected = {main, left};
    putDown.place = c.kept.corner;
    // Saving stores the corner together with the screen of the monitor it lies on. Every case
    // saves with both monitors connected.
    PetMenu(putDown, *store).placeChosen();
    EXPECT_EQ(store->settings().place, (std::optional<SavedPlace>{c.kept}));

    // A second store on the same file shows the place was written to disk, not just held in
    // memory.
    platform::SettingsStore reopened(folder / "tibbo/settings.ini", {});
    RecordingWindow opening;
    opening.connected = c.now;
    PetMenu(opening, reopened).applySettings();
    const settings::ScreenPoint centredByTheSystem{100, 100};
    // A place is taken only if its saved monitor is still connected and the whole 317 by 471
    // window fits. 1800 + 317 passes 1920, so that case fails. When no place is taken the window
    // is not moved.
    EXPECT_EQ(opening.place, c.taken ? c.kept.corner : centredByTheSystem);
  }
}

}  // namespace
}  // namespace tibbo
