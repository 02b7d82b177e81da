// PeriodicTimer on the headless clock: which kind of timer a request makes and at what
// interval, the minimum-period refusal, replacement on restart, and the ways a timer stops.
#include "timing/periodic_timer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/headless/headless.h"

namespace {

// Records the virtual time of every tick; a test may hook extra work into a tick.
class RecordingTimer : public PeriodicTimer {
 public:
  // The time is stored before the hook runs, so a hook that checks tickTimes.size() already counts
  // the current tick: it sees 1 during the first.
  void OnTick() override {
    tickTimes.push_back(headless::Now());
    if (onTick) onTick(*this);
  }
  std::vector<std::uint32_t> tickTimes;
  std::function<void(RecordingTimer&)> onTick;
};

// Resetting on both sides keeps timers, clock and reported minimum period from leaking into the
// next test.
class PeriodicTimerTest : public ::testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
  void TearDown() override { headless::Reset(); }
};

TEST_F(PeriodicTimerTest, RequestsMakeTheExpectedTimerAndInterval) {
  struct Case {
    std::uint32_t period;
    bool highResolution;
    std::uint32_t interval;
    bool windowTimer;
  };
  // High-resolution rows run at nine tenths of the period, rounded down but at least 1: 41 gives
  // 36.9, so 36, and 1 gives 0.9, yet runs at 1. From 50 on, a high-resolution request becomes a
  // window timer with the full period, as does any request without the flag.
  const Case cases[] = {
      {24, true, 21, false}, {30, true, 27, false}, {40, true, 36, false}, {41, true, 36, false},
      {1, true, 1, false},   {49, true, 44, false}, {50, true, 50, true},  {1000, true, 1000, true},
      {24, false, 24, true}, {60, false, 60, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "period " << c.period << " high " << c.highResolution);
    headless::Reset();
    RecordingTimer timer;
    EXPECT_EQ(timer.StartTimer(nullptr, c.period, c.highResolution), 0);
    const auto running = headless::RunningTimers();
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0].interval, c.interval);
    // Just one of the two ids may be set, and it must be that of the timer the backend is running.
    if (c.windowTimer) {
      EXPECT_EQ(timer.WindowTimerId(), running[0].id);
      EXPECT_EQ(timer.HighResolutionTimerId(), 0u);
    } else {
      EXPECT_EQ(timer.HighResolutionTimerId(), running[0].id);
      EXPECT_EQ(timer.WindowTimerId(), 0u);
    }
  }
}

TEST_F(PeriodicTimerTest, TicksFollowTheStartWithoutDrift) {
  RecordingTimer timer;
  const std::uint32_t start = headless::Now();
  timer.StartTimer(nullptr, 41, true);  // the logo's period: a tick every 36 ms
  // 864 ms end exactly on the 24th tick. Each tick is checked against the start, not the tick
  // before, so even a small error per tick would add up and show.
  headless::Advance(36 * 24);
  ASSERT_EQ(timer.tickTimes.size(), 24u);
  for (std::size_t k = 0; k < timer.tickTimes.size(); ++k) {
    EXPECT_EQ(timer.tickTimes[k], start + 36 * (k + 1)) << "tick " << k + 1;
  }
}

TEST_F(PeriodicTimerTest, MinimumPeriodDecidesWhatShortRequestsStart) {
  struct Case {
    std::uint32_t reported;
    std::uint32_t minPeriod;
    std::uint32_t period;
    bool highResolution;
    int result;
  };
  // A result of 1 means refused, 0 started. The 9 and 10 rows sit on either side of the limit for
  // a coarse report: 9 is kept and refuses 8, while 10 becomes 1 and lets a period of 1 start.
  const Case cases[] = {
      {2, 2, 1, true, 1},   // below the minimum: nothing, and no window timer instead
      {2, 2, 2, true, 0},   // at the minimum
      {2, 2, 1, false, 0},  // a window timer knows no minimum
      {9, 9, 8, true, 1},  {10, 1, 1, true, 0},  // a coarse report is taken as 1 ms
      {16, 1, 1, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "reported " << c.reported << " period " << c.period);
    headless::Reset();
    headless::SetTimerMinimumPeriod(c.reported);
    RecordingTimer timer;
    EXPECT_EQ(timer.MinPeriod(), c.minPeriod);
    EXPECT_EQ(timer.StartTimer(nullptr, c.period, c.highResolution), c.result);
    EXPECT_EQ(headless::RunningTimers().size(), c.result == 0 ? 1u : 0u);
    // Long enough for every started row to tick, as the longest period among them is 2 ms.
    headless::Advance(100);
    EXPECT_EQ(timer.tickTimes.empty(), c.result != 0);
  }
}

// The second start comes without a StopTimer and changes the kind of timer, so the old id must go
// back to 0. A surviving 36 ms timer would add its own ticks to the three expected at 100, 200 and
// 300 ms after the restart.
TEST_F(PeriodicTimerTest, RestartReplacesTheRunningTimer) {
  RecordingTimer timer;
  timer.StartTimer(nullptr, 40, true);
  const std::uint32_t restart = headless::Now();
  timer.StartTimer(nullptr, 100, false);
  const auto running = headless::RunningTimers();
  ASSERT_EQ(running.size(), 1u);
  EXPECT_EQ(running[0].interval, 100u);
  EXPECT_EQ(timer.HighResolutionTimerId(), 0u);
  headless::Advance(300);
  EXPECT_EQ(timer.tickTimes,
            (std::vector<std::uint32_t>{restart + 100, restart + 200, restart + 300}));
}

TEST_F(PeriodicTimerTest, NoTickAfterStop) {
  RecordingTimer timer;
  timer.StartTimer(nullptr, 30, true);
  // A period of 30 ticks every 27 ms, so 60 ms hold the ticks at 27 and 54; the third would be due
  // at 81.
  headless::Advance(60);
  ASSERT_EQ(timer.tickTimes.size(), 2u);
  EXPECT_EQ(timer.StopTimer(), 0);
  EXPECT_EQ(timer.HighResolutionTimerId(), 0u);
  EXPECT_TRUE(headless::RunningTimers().empty());
  headless::Advance(500);
  EXPECT_EQ(timer.tickTimes.size(), 2u);
  EXPECT_EQ(timer.StopTimer(), 0);  // stopping an idle timer is harmless
}

// A period of 50 makes a window timer, which ticks at 50, 100 and 150 ms. The stop in the third
// tick must hold after the callback returns, or the 1000 ms would bring 20 ticks.
TEST_F(PeriodicTimerTest, StopFromInsideATick) {
  RecordingTimer timer;
  timer.onTick = [](RecordingTimer& self) {
    if (self.tickTimes.size() == 3) self.StopTimer();
  };
  timer.StartTimer(nullptr, 50, true);
  headless::Advance(1000);
  EXPECT_EQ(timer.tickTimes.size(), 3u);
  EXPECT_EQ(timer.WindowTimerId(), 0u);
  EXPECT_TRUE(headless::RunningTimers().empty());
}

TEST_F(PeriodicTimerTest, RestartFromInsideATickLeavesOneTimer) {
  RecordingTimer timer;
  timer.onTick = [](RecordingTimer& self) {
    // Restarting only in the first tick lets the new timer run on: 24 ticks at 21 ms, then the 200
    // ms timer follows at 221 and 421, and its next tick at 621 lies beyond the 500 ms.
    if (self.tickTimes.size() == 1) self.StartTimer(nullptr, 200, false);
  };
  const std::uint32_t start = headless::Now();
  timer.StartTimer(nullptr, 24, true);
  headless::Advance(500);
  EXPECT_EQ(headless::RunningTimers().size(), 1u);
  EXPECT_EQ(timer.tickTimes, (std::vector<std::uint32_t>{start + 21, start + 221, start + 421}));
}

TEST_F(PeriodicTimerTest, DestructionStopsTheTimer) {
  {
    // The inner scope ends the timer's life with no StopTimer call, so the empty list afterwards
    // shows that destruction did the stopping.
    RecordingTimer timer;
    timer.StartTimer(nullptr, 40, true);
    ASSERT_EQ(headless::RunningTimers().size(), 1u);
  }
  EXPECT_TRUE(headless::RunningTimers().empty());
  headless::Advance(200);  // would reach a destroyed object if the timer were left running
}

}  // namespace
