// The context menu's parts that need no display: the popup menu built from the template's
// items, read back through the system's calls, and the turns a modal loop on a fiber of its
// own takes with the program's fiber, with a stand-in for the menu's loop.
#include "platform/windows/popup_menu.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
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

// A stand-in for the menu's loop, taking messages as the system's popup menu does (the loop
// Microsoft documents for WH_MSGFILTER and Wine's menu runs): each message is looked at in
// the queue, shown to the message filter hook (MSGF_MENU), dropped when the hook took it,
// otherwise removed and dispatched; with nothing waiting it waits. A press outside the menu
// closes it and stays in the queue, as Wine leaves it; `pickMessage` picks the first command.
constexpr UINT pickMessage = WM_APP + 40, workMessage = WM_APP + 41, chosenMessage = WM_APP + 42;

int standInLoop(HMENU, UINT, POINT, HWND) {
  for (;;) {
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      WaitMessage();
      continue;
    }
    if (CallMsgFilterW(&message, MSGF_MENU)) {
      PeekMessageW(&message, nullptr, message.message, message.message, PM_REMOVE);
      continue;
    }
    if (message.message == WM_LBUTTONDOWN) return 0;
    PeekMessageW(&message, nullptr, message.message, message.message, PM_REMOVE);
    if (message.message == pickMessage) return 1;
    DispatchMessageW(&message);
  }
}

// The owner: work posted to it while the menu is open is dispatched by the menu's loop, on
// the menu's fiber, and deferred to the program's, as the pet window does.
struct Owner {
  HWND window = nullptr;
  PopupMenu* menu = nullptr;
  int onMenuFiber = 0, onProgramFiber = 0;

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (owner != nullptr && message == workMessage) {
      if (owner->menu->onMenuFiber()) {
        ++owner->onMenuFiber;
        owner->menu->defer([owner] {
          if (!owner->menu->onMenuFiber()) ++owner->onProgramFiber;
        });
      }
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
};

class PopupMenuTurns : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Owner::procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TibboMenuTurnsOwner";
    RegisterClassW(&windowClass);
    owner.window = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                   nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(owner.window, nullptr);
    SetWindowLongPtrW(owner.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&owner));
    menu = std::make_unique<PopupMenu>(owner.window, chosenMessage, standInLoop);
    owner.menu = menu.get();
  }
  void TearDown() override {
    menu.reset();
    if (owner.window != nullptr) DestroyWindow(owner.window);
    MSG left;
    while (PeekMessageW(&left, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  void open() {
    std::vector<MenuItem> items{{MenuItem::Kind::command, 77, "Pick", false, true}};
    menu->request(items, POINT{10, 10});
    ASSERT_TRUE(menu->open() || menu->turn(0));  // opens from the pump's turn
    ASSERT_TRUE(menu->open());
  }
  Owner owner;
  std::unique_ptr<PopupMenu> menu;
};

TEST_F(PopupMenuTurns, ATurnTakesWhatWaitsThenHandsBackWithTheProgramsWorkDoneOnItsFiber) {
  open();
  for (int i = 0; i < 3; ++i) PostMessageW(owner.window, workMessage, 0, 0);
  EXPECT_TRUE(menu->turn(0));
  EXPECT_EQ(owner.onMenuFiber, 3);
  EXPECT_EQ(owner.onProgramFiber, 3);
  EXPECT_TRUE(menu->open());
  // A turn with nothing waiting comes back too; one from another depth runs nothing.
  EXPECT_TRUE(menu->turn(0));
  PostMessageW(owner.window, workMessage, 0, 0);
  EXPECT_TRUE(menu->turn(1));
  EXPECT_EQ(owner.onMenuFiber, 3);
  EXPECT_TRUE(menu->turn(0));
  EXPECT_EQ(owner.onMenuFiber, 4);
}

TEST_F(PopupMenuTurns, ThePickIsPostedAfterTheMenuClosed) {
  open();
  PostMessageW(owner.window, pickMessage, 0, 0);
  EXPECT_FALSE(menu->turn(0));  // closed: the pump goes on by itself
  EXPECT_FALSE(menu->open());
  MSG chosen;
  ASSERT_TRUE(PeekMessageW(&chosen, owner.window, chosenMessage, chosenMessage, PM_REMOVE));
  EXPECT_EQ(static_cast<int>(chosen.wParam), 77);
}

TEST_F(PopupMenuTurns, ThePressThatClosedTheMenuIsDropped) {
  open();
  PostMessageW(owner.window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_FALSE(menu->turn(0));
  MSG left;
  EXPECT_FALSE(PeekMessageW(&left, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
  EXPECT_FALSE(PeekMessageW(&left, nullptr, chosenMessage, chosenMessage, PM_REMOVE));
}

}  // namespace
}  // namespace tibbo::platform
