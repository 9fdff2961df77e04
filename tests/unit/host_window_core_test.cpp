// How the window behaves, on a window whose "system" only records what it is asked to do:
// the same rules hold on every system, whose window only translates and carries out.
#include "platform/host_window_core.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/event_pump.h"

namespace tibbo::platform {
namespace {

// Stands in for a system timer: scheduling only records the period, and tick() delivers a tick by
// hand, so tests decide when handlers run.
class RecordingTimer final : public MessageTimer {
 public:
  RecordingTimer(int periodMs, std::function<void()> onTick, bool parked)
      : MessageTimer(periodMs, std::move(onTick), parked) {
    // The restart in the constructor sets running as soon as the timer exists. The parked hover
    // timer is expected to read 0 at this point.
    restart();
  }
  void tick() { deliver(); }
  int running = 0;  // the period the system's timer runs at; 0: stopped

 private:
  void schedule(int periodMs) override { running = periodMs; }
};

// A 10 by 10 stage that keeps every pointer picture it is given and makes the protected
// paint-ended and pointer-crossed notifications callable. Decoding yields no picture and redraw
// requests are ignored.
class RecordingStage final : public Stage {
 public:
  explicit RecordingStage(PressHandler onPress) : Stage(10, 10, std::move(onPress)) {}
  void setPointer(ByteView pointer) override {
    pointers.emplace_back(pointer.begin(), pointer.end());
  }
  void paint() { paintEnded(); }
  void cross(bool over) { pointerCrossed(over); }
  std::vector<Bytes> pointers;

 private:
  std::unique_ptr<StagePicture> decode(ByteView, std::unique_ptr<StagePicture>, bool) override {
    return nullptr;
  }
  void queueInsideRedraw() override {}
};

// Builds a 10 by 10 control of the given kind. periodMs is set only for the hover timer, at 100.
ControlTemplate control(ControlKind kind, const char* name, int periodMs = 0) {
  ControlTemplate made{};
  made.kind = kind;
  made.name = name;
  made.width = made.height = 10;
  made.periodMs = periodMs;
  return made;
}

// A stage with its sprite template, the hover timer that waits for the pointer over it, a
// timer at rest, and a button.
WindowTemplate petLikeTemplate() {
  WindowTemplate layout;
  layout.width = 100;
  layout.height = 120;
  layout.controls = {control(ControlKind::animationBox, "stage"),
                     control(ControlKind::animationObject, "sprite"),
                     control(ControlKind::timer, "hover", 100),
                     control(ControlKind::timer, "sound"), control(ControlKind::button, "close")};
  return layout;
}

// Runs the core with system calls that only count or record, and makes the protected event entry
// points public so tests can play the system's part in any order.
class RecordingWindow final : public HostWindowCore {
 public:
  explicit RecordingWindow(WindowEvents events) : HostWindowCore(100, 120, std::move(events)) {
    // Controls are added in template order, so tests expect the hover timer to be made first and
    // the sound timer second.
    for (const ControlTemplate& each : petLikeTemplate().controls) addControl(each);
  }
  int left() const override { return 0; }
  int top() const override { return 0; }

  using HostWindowCore::activeChanged;
  using HostWindowCore::buttonClicked;
  using HostWindowCore::carriedBySystemEnded;
  using HostWindowCore::carriedFrom;
  using HostWindowCore::carryEnded;
  using HostWindowCore::closeRequested;
  using HostWindowCore::contextMenuRequested;
  using HostWindowCore::firstActivationArrived;
  using HostWindowCore::keyPressed;
  using HostWindowCore::menuItemChosen;
  using HostWindowCore::plateLeftButtonPressed;
  using HostWindowCore::pointerMovedWhileCarried;
  using HostWindowCore::queuedDestructionArrived;
  using HostWindowCore::shownWithoutFocus;

  RecordingStage* stage = nullptr;
  std::map<std::string, RecordingTimer*> timers;
  bool isActive = false;
  // Counts of each system call the core makes, compared against exact numbers by the tests.
  int sizesApplied = 0, shows = 0, destructionsQueued = 0, firstActivationsQueued = 0;
  int nativeDestructions = 0;
  std::optional<ScreenPoint> press;  // the left-button press being handled
  std::vector<std::pair<ScreenPoint, ScreenPoint>> carries;
  bool systemCarriesOn = false;  // the window manager takes the move past the threshold
  // Each menu shown, with its items and the point it opened at. An empty point means it opened by
  // the window.
  std::vector<std::pair<std::vector<MenuItem>, std::optional<ScreenPoint>>> menus;

  void setKeepOnTop(bool) override {}
  void moveTo(int, int) override {}
  std::vector<settings::Monitor> monitors() const override { return {}; }
  void showAbout(const AboutNote&) override {}

 private:
  bool made() const override { return true; }
  void show() override { ++shows; }
  bool shown() const override { return shows > 0; }
  bool active() const override { return isActive; }
  void applySize() override { ++sizesApplied; }
  void destroyNative() override {
    ++nativeDestructions;
    destroyed();  // as a native window reports its destruction before it returns
  }
  void queueDestruction() override { ++destructionsQueued; }
  void queueFirstActivation() override { ++firstActivationsQueued; }
  void addButton(const ControlTemplate&) override {}
  void addLabel(const ControlTemplate&) override {}
  std::unique_ptr<MessageTimer> makeTimer(int periodMs, std::function<void()> onTick,
                                          bool parked) override {
    auto timer = std::make_unique<RecordingTimer>(periodMs, std::move(onTick), parked);
    // Keys are the creation order written as text, so the first timer made is "0" and the second
    // is "1".
    timers[std::to_string(timers.size())] = timer.get();
    return timer;
  }
  std::unique_ptr<Stage> makeStage(const ControlTemplate&, Stage::PressHandler onPress) override {
    auto made = std::make_unique<RecordingStage>(std::move(onPress));
    stage = made.get();
    return made;
  }
  std::optional<ScreenPoint> pressBeingHandled() const override { return press; }
  // A move of four or more pixels on either axis is past the threshold. From (100,100), a move to
  // (104,100) is past it and a move to (102,101) is not.
  bool pastDragThreshold(ScreenPoint from, ScreenPoint to) const override {
    return std::abs(to.x - from.x) >= 4 || std::abs(to.y - from.y) >= 4;
  }
  // Returning false tells the core that the system has taken over the move. Returning true means
  // the core goes on carrying the window itself.
  bool carryTo(ScreenPoint from, ScreenPoint to) override {
    carries.emplace_back(from, to);
    return !systemCarriesOn;
  }
  void showMenu(const std::vector<MenuItem>& items, std::optional<ScreenPoint> at) override {
    menus.emplace_back(items, at);
  }
};

// Counts each event the core raises to the program and keeps the chosen menu ids in the order they
// arrived.
struct Raised {
  int created = 0, firstActivated = 0, willBeDestroyed = 0, closeClicked = 0, platePressed = 0;
  int hoverTicks = 0, placesChosen = 0;
  std::vector<int> chosen;
};

class HostWindowCoreTest : public testing::Test {
 protected:
  // Rebuilds the window from scratch, so tests that loop over cases call SetUp again to start each
  // case clean. Clearing raised first keeps counts from the previous window out of the next case.
  void SetUp() override {
    raised = {};
    WindowEvents events;
    events.created = [this] { ++raised.created; };
    events.firstActivated = [this] { ++raised.firstActivated; };
    events.willBeDestroyed = [this] { ++raised.willBeDestroyed; };
    events.clicked["close"] = [this] { ++raised.closeClicked; };
    events.ticked["hover"] = [this] { ++raised.hoverTicks; };
    events.ticked["sound"] = [] {};
    events.pointerTimers["hover"] = "stage";
    events.plateLeftButtonPressed = [this] { ++raised.platePressed; };
    // The menu is read at the moment of each request, so a test can empty the fixture's menu and
    // expect nothing to open.
    events.menuWanted = [this] { return menu; };
    events.menuChosen = [this](int id) { raised.chosen.push_back(id); };
    events.placeChosen = [this] { ++raised.placesChosen; };
    std::unique_ptr<HostWindow> loaded;
    // load builds the window through the factory and hands it back as a HostWindow. The cast below
    // holds only because the factory always makes a RecordingWindow.
    ASSERT_TRUE(HostWindowCore::load(std::move(events), loaded, [](WindowEvents handlers) {
      return std::make_unique<RecordingWindow>(std::move(handlers));
    }));
    held = std::move(loaded);
    window = static_cast<RecordingWindow*>(held.get());
  }
  // Delivery is switched back on after each test, so one that turned it off cannot silence the
  // next.
  void TearDown() override { setEventDelivery(true); }

  Raised raised;
  std::vector<MenuItem> menu = {{MenuItem::Kind::command, 7, "Quit"}};
  std::unique_ptr<HostWindow> held;
  RecordingWindow* window = nullptr;
};

TEST_F(HostWindowCoreTest, LoadingRaisesCreatedThenShowsTheWindow) {
  EXPECT_EQ(raised.created, 1);
  EXPECT_EQ(window->shows, 1);
  EXPECT_TRUE(window->visible());
}

// The first activation is queued once a paint has ended and the window is active, in either order.
// Repeating either step, or painting after the activation has arrived, queues nothing more.
TEST_F(HostWindowCoreTest, TheFirstActivationIsQueuedOnceWhenActiveAndPaintedInEitherOrder) {
  for (const bool paintFirst : {true, false}) {
    SCOPED_TRACE(paintFirst ? "painted, then active" : "active, then painted");
    SetUp();
    if (paintFirst) {
      window->stage->paint();
      EXPECT_EQ(window->firstActivationsQueued, 0);
      window->isActive = true;
      window->activeChanged();
    } else {
      window->isActive = true;
      window->activeChanged();
      EXPECT_EQ(window->firstActivationsQueued, 0);
      window->stage->paint();
    }
    EXPECT_EQ(window->firstActivationsQueued, 1);
    window->stage->paint();
    window->activeChanged();
    EXPECT_EQ(window->firstActivationsQueued, 1);
    window->firstActivationArrived();
    EXPECT_EQ(raised.firstActivated, 1);
    window->stage->paint();
    EXPECT_EQ(window->firstActivationsQueued, 1);
  }
}

// Once the queued destruction has run, a first activation arriving late raises nothing. Further
// destruction requests, a close request and Escape reach destroyNative no more than once in all.
TEST_F(HostWindowCoreTest, AWindowBeingDestroyedIsNeitherActivatedNorDestroyedAgain) {
  window->isActive = true;
  window->stage->paint();
  window->requestDestruction(false);
  window->requestDestruction(false);
  EXPECT_EQ(window->destructionsQueued, 1);  // one queued destruction at a time
  EXPECT_EQ(window->nativeDestructions, 0);
  window->queuedDestructionArrived();
  window->firstActivationArrived();  // queued before the destruction, arriving after it
  EXPECT_EQ(raised.firstActivated, 0);
  EXPECT_EQ(raised.willBeDestroyed, 1);
  EXPECT_FALSE(window->visible());
  window->requestDestruction(true);
  window->closeRequested();
  // Escape is still reported as handled, even though the window is already destroyed.
  EXPECT_TRUE(window->keyPressed({KeyStroke::Key::escape}));
  EXPECT_EQ(window->nativeDestructions, 1);
}

// Bare Escape destroys the window at once. Escape with any one of the three extra flags set, or
// any other key, is not handled.
TEST_F(HostWindowCoreTest, EscAloneIsACloseRequest) {
  const struct {
    KeyStroke key;
    bool closes;
  } cases[] = {{{KeyStroke::Key::escape}, true},
               {{KeyStroke::Key::escape, true}, false},
               {{KeyStroke::Key::escape, false, true}, false},
               {{KeyStroke::Key::escape, false, false, true}, false},
               {{KeyStroke::Key::other}, false}};
  for (const auto& each : cases) {
    SetUp();
    EXPECT_EQ(window->keyPressed(each.key), each.closes);
    EXPECT_EQ(window->nativeDestructions, each.closes ? 1 : 0);
  }
}

// While delivery is off, no handler runs, including willBeDestroyed, and buttonClicked reports the
// click as unhandled. After SetUp gives a fresh window, a known button is handled and an unknown
// name is not.
TEST_F(HostWindowCoreTest, HandlersRunOnlyWhileEventsAreDelivered) {
  setEventDelivery(false);
  EXPECT_FALSE(window->buttonClicked("close"));
  window->plateLeftButtonPressed();
  window->requestDestruction(true);
  setEventDelivery(true);
  EXPECT_EQ(raised.closeClicked + raised.platePressed + raised.willBeDestroyed, 0);
  SetUp();
  EXPECT_TRUE(window->buttonClicked("close"));
  EXPECT_FALSE(window->buttonClicked("nameless"));
  window->plateLeftButtonPressed();
  EXPECT_EQ(raised.closeClicked, 1);
  EXPECT_EQ(raised.platePressed, 1);
}

TEST_F(HostWindowCoreTest, TimersAreFoundByNameAndAPointerTimerRunsOnlyWhileThePointerIsOver) {
  RecordingTimer& hover = *window->timers.at("0");
  EXPECT_EQ(window->timerPeriod("hover"), 100);
  EXPECT_EQ(hover.running, 0);  // parked until the pointer comes over the stage
  // The pointer crossing onto the stage starts the hover timer at its period and ticks it once
  // straight away. Leaving stops the system timer, while the period is still reported.
  window->stage->cross(true);
  EXPECT_EQ(hover.running, 100);
  EXPECT_EQ(raised.hoverTicks, 1);  // a tick at once
  window->stage->cross(false);
  EXPECT_EQ(hover.running, 0);
  EXPECT_EQ(window->timerPeriod("hover"), 100);  // kept and reported as always

  // Setting a period on a named timer starts its system timer at that period. An unknown name
  // changes nothing and its period reads 0.
  window->setTimerPeriod("sound", 30);
  EXPECT_EQ(window->timerPeriod("sound"), 30);
  EXPECT_EQ(window->timers.at("1")->running, 30);
  window->setTimerPeriod("nameless", 30);
  EXPECT_EQ(window->timerPeriod("nameless"), 0);
}

// createSprite gives 0 for an unknown stage or template and numbers the sprites it makes from 1.
// setPointer on an unknown control reaches no stage.
TEST_F(HostWindowCoreTest, SpritesAreMadeOnlyOnAKnownStageFromAKnownTemplate) {
  EXPECT_EQ(window->createSprite("stage", "nameless", 0, 0), 0);
  EXPECT_EQ(window->createSprite("nameless", "sprite", 0, 0), 0);
  EXPECT_EQ(window->createSprite("stage", "sprite", 0, 0), 1);
  EXPECT_EQ(window->createSprite("stage", "sprite", 5, 5), 2);
  window->setPointer("nameless", Bytes{14, 0, 0, 0});
  window->setPointer("stage", Bytes{14, 0, 0, 0});
  EXPECT_EQ(window->stage->pointers, (std::vector<Bytes>{{14, 0, 0, 0}}));
}

// Width and height are each set once per case, so the five cases apply a size ten times. The -5
// case clamps to 0, and 40000 clamps to maxWindowSide.
TEST_F(HostWindowCoreTest, SizesAreClampedAndApplied) {
  const struct {
    int asked, kept;
  } cases[] = {{-5, 0}, {0, 0}, {317, 317}, {maxWindowSide, maxWindowSide}, {40000, maxWindowSide}};
  for (const auto& each : cases) {
    window->setWidth(each.asked);
    window->setHeight(each.asked);
    EXPECT_EQ(window->width(), each.kept);
    EXPECT_EQ(window->height(), each.kept);
  }
  EXPECT_EQ(window->sizesApplied, 10);
}

// Without a press being handled, carryOnDrag starts nothing. With one, a move under the threshold
// is not carried, and the first move past it starts the carry. Later moves are carried even back
// near the start, until the pointer moves with the button released.
TEST_F(HostWindowCoreTest, APressCarriesTheWindowOncePastTheThresholdUntilItEnds) {
  window->carryOnDrag();  // no press being handled
  EXPECT_FALSE(window->carriedFrom());
  window->press = ScreenPoint{100, 100};
  window->carryOnDrag();
  EXPECT_FALSE(window->pointerMovedWhileCarried({102, 101}, true));
  EXPECT_TRUE(window->pointerMovedWhileCarried({104, 100}, true));
  EXPECT_TRUE(window->pointerMovedWhileCarried({101, 100}, true));  // past it once, carried on
  // Only the moves to (104,100) and (101,100) reached carryTo.
  EXPECT_EQ(window->carries.size(), 2u);
  EXPECT_FALSE(window->pointerMovedWhileCarried({110, 100}, false));  // released elsewhere
  EXPECT_FALSE(window->carriedFrom());

  // Where the system carries the window on by itself, the press is done with at once.
  window->systemCarriesOn = true;
  // carryTo now returns false, so the first move past the threshold hands the window to the system
  // and the core lets go of the press.
  window->carryOnDrag();
  EXPECT_TRUE(window->pointerMovedWhileCarried({100, 96}, true));
  EXPECT_FALSE(window->carriedFrom());
  // A carry ended before any move leaves later moves uncarried, so only the move to (100,96) added
  // a carry, making three.
  window->carryOnDrag();
  window->carryEnded();
  EXPECT_FALSE(window->pointerMovedWhileCarried({100, 90}, true));
  EXPECT_EQ(window->carries.size(), 3u);
}

// Being shown without the focus stands in for the first activation: once painted, it queues the
// activation, and a real activation later queues nothing more.
TEST_F(HostWindowCoreTest, ShowingWithoutTheFocusStandsForTheFirstActivationOnce) {
  window->shownWithoutFocus();
  EXPECT_EQ(window->firstActivationsQueued, 0);  // not painted yet
  window->stage->paint();
  EXPECT_EQ(window->firstActivationsQueued, 1);
  window->isActive = true;  // the user clicks it later
  window->activeChanged();
  window->firstActivationArrived();
  window->activeChanged();
  EXPECT_EQ(window->firstActivationsQueued, 1);
  EXPECT_EQ(raised.firstActivated, 1);
}

// The first flag is Shift, as Shift+F10 in the test name shows. The menu key with the second flag
// set, bare F10, and Shift+F10 with any further flag all open nothing.
TEST_F(HostWindowCoreTest, TheMenuKeyAndShiftF10OpenTheMenuByTheWindow) {
  const struct {
    KeyStroke key;
    bool opens;
  } cases[] = {{{KeyStroke::Key::menu}, true},
               {{KeyStroke::Key::menu, false, true}, false},
               {{KeyStroke::Key::f10, true}, true},
               {{KeyStroke::Key::f10}, false},
               {{KeyStroke::Key::f10, true, true}, false},
               {{KeyStroke::Key::f10, true, false, true}, false}};
  for (const auto& each : cases) {
    SetUp();
    EXPECT_EQ(window->keyPressed(each.key), each.opens);
    ASSERT_EQ(window->menus.size(), each.opens ? 1u : 0u);
    if (each.opens) {
      EXPECT_FALSE(window->menus[0].second);  // by the window, not the pointer
    }
  }
}

// The menu opens at the requested point with the items menuWanted returned, and the chosen id is
// passed on. An empty item list opens no menu, and after destruction neither a menu nor a choice
// gets through.
TEST_F(HostWindowCoreTest, TheMenuOpensWithTheItemsAskedForAndTellsTheChoice) {
  window->contextMenuRequested(ScreenPoint{30, 40});
  ASSERT_EQ(window->menus.size(), 1u);
  EXPECT_EQ(window->menus[0].first[0].id, 7);
  EXPECT_EQ(window->menus[0].second->x, 30);
  window->menuItemChosen(7);
  EXPECT_EQ(raised.chosen, std::vector<int>{7});

  menu.clear();  // nothing to offer: no menu
  window->contextMenuRequested(ScreenPoint{30, 40});
  EXPECT_EQ(window->menus.size(), 1u);

  menu = {{MenuItem::Kind::command, 7, "Quit"}};
  window->requestDestruction(true);  // a choice arriving after the end is dropped
  window->contextMenuRequested(ScreenPoint{30, 40});
  window->menuItemChosen(7);
  EXPECT_EQ(window->menus.size(), 1u);
  EXPECT_EQ(raised.chosen.size(), 1u);
}

// A carry ended without a move chooses no place, and one that moved chooses exactly one. When the
// system carries the window, the place is chosen at carriedBySystemEnded, and only once even when
// that end is reported twice.
TEST_F(HostWindowCoreTest, APlaceIsChosenWhenACarryPutsTheWindowDown) {
  window->press = ScreenPoint{100, 100};
  window->carryOnDrag();
  window->carryEnded();  // released without moving: no new place
  EXPECT_EQ(raised.placesChosen, 0);
  window->carryOnDrag();
  window->pointerMovedWhileCarried({110, 100}, true);
  window->carryEnded();
  EXPECT_EQ(raised.placesChosen, 1);

  // The system's own move: the place is chosen when the system says the move has ended.
  window->systemCarriesOn = true;
  window->carryOnDrag();
  window->pointerMovedWhileCarried({120, 100}, true);
  EXPECT_EQ(raised.placesChosen, 1);
  window->carriedBySystemEnded();
  window->carriedBySystemEnded();
  EXPECT_EQ(raised.placesChosen, 2);
}

}  // namespace
}  // namespace tibbo::platform
