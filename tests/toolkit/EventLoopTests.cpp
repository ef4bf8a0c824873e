/*
 * Tests for the toolkit's message-loop helpers: the global yield hook, Timer ticks delivered only
 * while the loop is pumped, the modal loop letting go of mouse capture, and the hourglass pointer
 * restoring what it found. Each timer test drives the loop with PumpUntil, which pumps until its
 * predicate holds or the millisecond limit passes and reports whether the predicate held. Timer
 * lambdas capture locals by reference, so every timer is stopped or destroyed before those locals
 * go.
 */
#include <gtest/gtest.h>

#include "toolkit/EventLoop.h"
#include "toolkit/MousePointer.h"
#include "toolkit/Timer.h"

namespace {

TEST(YieldHook, SeesEveryYieldWithItsNumber) {
  std::vector<unsigned long> seen;
  tk::SetYieldHook([&](unsigned long n) { seen.push_back(n); });
  for (int i = 0; i < 3; ++i) tk::DoEvents();
  tk::SetYieldHook({});
  // This fourth yield runs after the hook is cleared, so seen must hold only the three numbers
  // from the loop.
  tk::DoEvents();
  EXPECT_EQ(seen, (std::vector<unsigned long>{1, 2, 3}));
}

TEST(Timer, TicksFromTheMessageLoopUntilStopped) {
  tk::Timer timer;
  int ticks = 0;
  timer.OnTick = [&] { ++ticks; };
  timer.SetInterval(10);
  ASSERT_TRUE(tk::PumpUntil([&] { return ticks >= 2; }, 2000));
  timer.SetInterval(0);  // interval 0 stops it
  const int stopped = ticks;
  // The predicate never holds, so this pumps the full 100 ms; any tick here would raise ticks
  // above stopped.
  tk::PumpUntil([] { return false; }, 100);
  EXPECT_EQ(ticks, stopped);
}

TEST(Timer, DisabledTimerKeepsItsIntervalButDoesNotTick) {
  tk::Timer timer;
  int ticks = 0;
  timer.OnTick = [&] { ++ticks; };
  timer.SetEnabled(false);
  // The interval is set while disabled, so it is stored and Interval() reports 10 without any
  // tick.
  timer.SetInterval(10);
  tk::PumpUntil([] { return false; }, 80);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(timer.Interval(), 10u);
  timer.SetEnabled(true);
  EXPECT_TRUE(tk::PumpUntil([&] { return ticks >= 1; }, 2000));
}

// A stop leaves the platform's timer to be ended at its next tick: started again before or
// after that tick, the timer ticks again, and stopped it never ticks.
TEST(Timer, StoppedNeverTicksAndStartedAgainTicks) {
  struct Case {
    const char* Name;
    bool ByInterval;     // stopped by interval 0, else by disabling
    int WaitStoppedMs;   // how long it stays stopped
  };
  for (const Case& c : {Case{"disabled, started at once", false, 0},
                        Case{"disabled past a tick", false, 60},
                        Case{"interval 0, started at once", true, 0},
                        Case{"interval 0 past a tick", true, 60}}) {
    SCOPED_TRACE(c.Name);
    tk::Timer timer;
    int ticks = 0;
    timer.OnTick = [&] { ++ticks; };
    timer.SetInterval(5);
    ASSERT_TRUE(tk::PumpUntil([&] { return ticks >= 1; }, 2000));
    if (c.ByInterval)
      timer.SetInterval(0);
    else
      timer.SetEnabled(false);
    const int stopped = ticks;
    // A wait of 0 restarts before the pending platform tick; 60 restarts after it.
    tk::PumpUntil([] { return false; }, static_cast<unsigned>(c.WaitStoppedMs));
    EXPECT_EQ(ticks, stopped);
    if (c.ByInterval)
      timer.SetInterval(5);
    else
      timer.SetEnabled(true);
    // Requiring two more ticks keeps a single leftover tick from passing the check alone.
    EXPECT_TRUE(tk::PumpUntil([&] { return ticks >= stopped + 2; }, 2000));
  }
}

TEST(Timer, DestroyedTimerNeverTicks) {
  int ticks = 0;
  {
    tk::Timer timer;
    timer.OnTick = [&] { ++ticks; };
    // The timer is destroyed at the brace below before any pumping, so a 1 ms tick has no chance
    // to run.
    timer.SetInterval(1);
  }
  tk::PumpUntil([] { return false; }, 50);
  EXPECT_EQ(ticks, 0);
}

// A window that took the mouse on a press would keep every click from a box opened meanwhile.
TEST(ModalLoop, LetsGoOfTheMouseBeforeItRuns) {
  HWND holder = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(holder, nullptr);
  SetCapture(holder);
  ASSERT_EQ(GetCapture(), holder);
  bool done = false;
  HWND heldInLoop = holder;
  tk::Timer check;
  // The check runs inside the modal loop, and setting done ends that loop.
  check.OnTick = [&] {
    heldInLoop = GetCapture();
    done = true;
  };
  check.SetInterval(10);
  tk::RunModalLoop([] { return HWND{}; }, done);
  // Stopped before check and its captured locals go out of scope.
  check.SetInterval(0);
  EXPECT_EQ(heldInLoop, nullptr);
  DestroyWindow(holder);
}

TEST(MousePointer, HourglassPutsBackWhatItFound) {
  tk::SetScreenMousePointer(tk::PointerArrow);
  {
    tk::HourglassPointer busy;
    EXPECT_EQ(tk::ScreenMousePointer(), tk::PointerHourglass);
    {
      // The nested hourglass restores the hourglass it found, not the arrow.
      tk::HourglassPointer nested;
    }
    EXPECT_EQ(tk::ScreenMousePointer(), tk::PointerHourglass);
  }
  EXPECT_EQ(tk::ScreenMousePointer(), tk::PointerArrow);
  // Resets the pointer so later tests start from the default.
  tk::SetScreenMousePointer(tk::PointerDefault);
}

}  // namespace
