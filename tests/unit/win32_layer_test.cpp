// The real waitable-timer calls (timerfd and GLib's main context), without a display.
#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>

#include "common/win32_calls.h"

namespace tibbo::win {
namespace {

using Clock = std::chrono::steady_clock;

// Negative due times are relative, in 100-nanosecond units: 30 ms becomes -300000.
LONGLONG relativeMs(int ms) { return static_cast<LONGLONG>(ms) * -10000; }

// A timer made and closed around each test.
struct Timer {
  // The timer is auto-reset unless asked otherwise. A failed create leaves a null handle, which
  // the destructor's close rejects.
  explicit Timer(bool manualReset = false)
      : handle(CreateWaitableTimerA(nullptr, manualReset ? BoolTrue : BoolFalse, nullptr)) {}
  ~Timer() { CloseHandle(handle); }
  HANDLE handle;
};

TEST(Win32Layer, ARelativeDueTimeSignalsNoEarlierAndAnAutoResetTimerOnlyOnce) {
  Timer timer;
  ASSERT_NE(timer.handle, nullptr);
  const LONGLONG due = relativeMs(30);
  // A period of 0 makes the timer fire once.
  ASSERT_EQ(SetWaitableTimer(timer.handle, &due, 0, nullptr, nullptr, BoolFalse), BoolTrue);
  const auto start = Clock::now();
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &timer.handle, BoolFalse, INFINITE, 0), WAIT_OBJECT_0);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(30));
  // A zero timeout only polls the state.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &timer.handle, BoolFalse, 0, 0), WAIT_TIMEOUT)
      << "the satisfied wait reset it";
}

TEST(Win32Layer, AManualResetTimerStaysSignalledUntilSetAgain) {
  Timer timer(true);
  const LONGLONG due = relativeMs(1);
  SetWaitableTimer(timer.handle, &due, 0, nullptr, nullptr, BoolFalse);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &timer.handle, BoolFalse, INFINITE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &timer.handle, BoolFalse, 0, 0), WAIT_OBJECT_0);
  const LONGLONG later = relativeMs(60000);
  // Setting it again with a due time a minute away clears the signal at once.
  SetWaitableTimer(timer.handle, &later, 0, nullptr, nullptr, BoolFalse);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &timer.handle, BoolFalse, 0, 0), WAIT_TIMEOUT);
}

TEST(Win32Layer, InputWakesTheWaitWithTheResultAfterTheHandlesOnlyWhenAskedFor) {
  Timer timer;
  const LONGLONG due = relativeMs(200);
  SetWaitableTimer(timer.handle, &due, 0, nullptr, nullptr, BoolFalse);
  bool dispatched = false;
  // A GLib source due at 10 ms, well before the timer's 200 ms, stands for input.
  const guint source = g_timeout_add(
      10,
      [](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &dispatched);
  // With one handle, input is reported as WAIT_OBJECT_0 + 1, the index just after the handles.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &timer.handle, BoolFalse, INFINITE, QS_ALLINPUT_LOW),
            WAIT_OBJECT_0 + 1);
  EXPECT_FALSE(dispatched) << "the wait reports input; dispatching it is the caller's";
  // The source is still pending, so this wait blocks until the timer fires at 200 ms.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &timer.handle, BoolFalse, INFINITE, 0), WAIT_OBJECT_0)
      << "without the wake mask, waiting input does not end the wait";
  // Dispatches the pending sources without blocking, until none is left.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_TRUE(dispatched);
  g_source_remove_by_user_data(&dispatched);
  (void)source;
}

TEST(Win32Layer, ClosedForgedAndForeignHandlesAreErrorsNotMemoryReads) {
  HANDLE timer = CreateWaitableTimerA(nullptr, BoolFalse, nullptr);
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(CloseHandle(timer), BoolTrue);
  EXPECT_EQ(CloseHandle(timer), BoolFalse) << "a second close";
  const LONGLONG due = relativeMs(1);
  int onTheStack = 0;
  // A closed timer, null, the current process, a stack address and a made-up value: none of them
  // names an open timer, and each call must fail rather than read through it.
  const HANDLE strangers[] = {timer, nullptr, currentProcess, &onTheStack,
                              reinterpret_cast<HANDLE>(0x1000)};
  for (HANDLE stranger : strangers) {
    EXPECT_EQ(SetWaitableTimer(stranger, &due, 0, nullptr, nullptr, BoolFalse), BoolFalse);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &stranger, BoolFalse, 0, 0), WAIT_FAILED);
    EXPECT_EQ(CloseHandle(stranger), BoolFalse);
  }
  // A new timer never answers to an old handle's value.
  Timer fresh;
  // The closed timer's value is not handed out again to the next timer.
  EXPECT_NE(fresh.handle, timer);
}

TEST(Win32Layer, WithoutHandlesTheWaitTimesOutAndTheWorkingSetCanBeTrimmed) {
  // With no handles, only the 5 ms timeout can end the wait.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, BoolFalse, 5, 0), WAIT_TIMEOUT);
  // Passing -1 for both sizes asks to trim the current process's working set; a null process
  // handle is refused.
  EXPECT_EQ(SetProcessWorkingSetSize(currentProcess, static_cast<std::size_t>(-1),
                                     static_cast<std::size_t>(-1)),
            BoolTrue);
  EXPECT_EQ(SetProcessWorkingSetSize(nullptr, 0, 0), BoolFalse);
}

}  // namespace
}  // namespace tibbo::win
