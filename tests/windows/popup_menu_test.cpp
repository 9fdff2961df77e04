// The context menu's parts that need no display: the popup menu built from the template's
// items, read back through the system's calls, and the turns a modal loop on a fiber of its
// own takes with the program's fiber, with a stand-in for the menu's loop.
#include "platform/windows/popup_menu.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/windows/modal_fiber.h"

namespace tibbo::platform {
namespace {

TEST(MenuItemText, IsShownAsItIsWithoutMnemonicsOrShortcutColumns) {
  const struct {
    const char* utf8;
    const wchar_t* shown;
  } cases[] = {
      {"Keep on top", L"Keep on top"},
      {"Tom & Jerry", L"Tom && Jerry"},
      {"&&", L"&&&&"},
      {"Quit\tAlt+F4", L"Quit Alt+F4"},
      {"声音", L"声音"},
      {"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(menuItemText(c.utf8), c.shown) << c.utf8;
}

struct ReadItem {
  UINT type = 0, state = 0, command = 0;
  HMENU submenu = nullptr;
  std::wstring text;
};

ReadItem readItem(HMENU menu, int position) {
  wchar_t text[64] = {};
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
  info.dwTypeData = text;
  info.cch = 63;
  EXPECT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info));
  return {info.fType, info.fState, info.wID, info.hSubMenu, text};
}

TEST(PopupMenuBuilding, TakesEachKindWithItsStateAndNumbersTheCommandsInOrder) {
  std::vector<MenuItem> play;
  play.push_back({MenuItem::Kind::command, 101, "Drink", false, true});
  play.push_back({MenuItem::Kind::command, 102, "Pie", false, false});
  std::vector<MenuItem> items;
  items.push_back({MenuItem::Kind::submenu, 0, "Play", false, true, play});
  items.push_back({MenuItem::Kind::check, 7, "Sound", true, true});
  items.push_back({MenuItem::Kind::check, 8, "Keep on top", false, true});
  items.push_back({MenuItem::Kind::separator, 0, ""});
  items.push_back({MenuItem::Kind::command, 0, "Quit", false, true});

  std::vector<int> ids{42};
  HMENU menu = buildPopupMenu(items, ids);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(ids, (std::vector<int>{101, 102, 7, 8, 0}));
  ASSERT_EQ(GetMenuItemCount(menu), 5);

  const ReadItem submenu = readItem(menu, 0);
  EXPECT_EQ(submenu.text, L"Play");
  ASSERT_NE(submenu.submenu, nullptr);
  ASSERT_EQ(GetMenuItemCount(submenu.submenu), 2);
  const ReadItem drink = readItem(submenu.submenu, 0), pie = readItem(submenu.submenu, 1);
  EXPECT_EQ(drink.command, 1u);
  EXPECT_EQ(drink.text, L"Drink");
  EXPECT_EQ(drink.state & MFS_GRAYED, 0u);
  EXPECT_EQ(pie.command, 2u);
  EXPECT_NE(pie.state & MFS_GRAYED, 0u);

  const ReadItem sound = readItem(menu, 1), onTop = readItem(menu, 2);
  EXPECT_EQ(sound.command, 3u);
  EXPECT_NE(sound.state & MFS_CHECKED, 0u);
  EXPECT_EQ(onTop.command, 4u);
  EXPECT_EQ(onTop.state & MFS_CHECKED, 0u);
  EXPECT_NE(readItem(menu, 3).type & MFT_SEPARATOR, 0u);
  const ReadItem quit = readItem(menu, 4);
  EXPECT_EQ(quit.command, 5u);  // id 0 is an item too: commands never are 0
  EXPECT_EQ(quit.text, L"Quit");
  DestroyMenu(menu);
}

// The program's fiber plays frames and gives the loop a turn at each; the loop on its own
// fiber takes a message at each turn and hands the turn back, as the menu's loop does from
// its message hook.
TEST(ModalFiber, TakesTurnsWithTheProgramUntilTheLoopEnds) {
  ModalFiber fiber;
  std::vector<std::string> log;
  bool onItInside = false;
  ASSERT_TRUE(fiber.start([&] {
    onItInside = fiber.onIt();
    for (int message = 1; message <= 3; ++message) {
      log.push_back("loop " + std::to_string(message));
      fiber.handBack();
    }
  }));
  EXPECT_TRUE(onItInside);
  EXPECT_FALSE(fiber.onIt());
  for (int frame = 1; fiber.running(); ++frame) {
    log.push_back("frame " + std::to_string(frame));
    fiber.resume();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"loop 1", "frame 1", "loop 2", "frame 2", "loop 3",
                                           "frame 3"}));
  fiber.resume();  // nothing runs: the loop has ended
  EXPECT_EQ(log.size(), 6u);

  // Another loop on the same thread, and one that fails: the program goes on.
  ASSERT_TRUE(fiber.start([&] { log.push_back("again"); }));
  EXPECT_FALSE(fiber.running());
  ASSERT_TRUE(fiber.start([] { throw std::runtime_error("lost"); }));
  EXPECT_FALSE(fiber.running());
  EXPECT_EQ(log.back(), "again");
}

// Work the program's fiber does between turns may itself give the loop turns (the first
// activation runs the pet's loop, which pumps, from inside such work).
TEST(ModalFiber, GivesTurnsFromInsideTheProgramsOwnWork) {
  ModalFiber fiber;
  int taken = 0;
  ASSERT_TRUE(fiber.start([&] {
    for (;;) {
      ++taken;
      if (taken == 5) return;
      fiber.handBack();
    }
  }));
  const auto nested = [&](auto& self, int depth) -> void {
    fiber.resume();
    if (depth < 3) self(self, depth + 1);
  };
  nested(nested, 1);
  EXPECT_EQ(taken, 4);
  EXPECT_TRUE(fiber.running());
  fiber.resume();
  EXPECT_EQ(taken, 5);
  EXPECT_FALSE(fiber.running());
}

}  // namespace
}  // namespace tibbo::platform
