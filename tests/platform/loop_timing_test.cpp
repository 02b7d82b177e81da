// The timing every backend's loop shares: repeating timers that neither drift nor burst
// and survive receivers that stop or start timers from their ticks, and the gate that
// keeps idle passes away from open message boxes and a window or sink that is gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/idle_gate.h"
#include "platform/common/timer_table.h"
#include "support/quiet_sink.h"

namespace {

using platform::TimerTable;

constexpr std::int64_t Ms(std::int64_t milliseconds) { return milliseconds * 1000; }

// What a timer does at its first tick, besides being logged.
struct FirstTick {
  enum class Does { Nothing, StopsItself, StartsTimer, StopsTimer, RunsLoopAgain };
  Does does = Does::Nothing;
  std::int64_t value = 0;  // StartsTimer: interval; StopsTimer: index; RunsLoopAgain: ms later
};
using Does = FirstTick::Does;

struct PlannedTimer {
  std::uint32_t intervalMs;
  FirstTick firstTick;
};

// The loop wakes at `atMs` and runs the due ticks; `ticks` lists them as "A@10" (timer A,
// in starting order, at the clock of the loop that ran it), then the next tick is due at
// `nextDueMs`.
struct Turn {
  std::int64_t atMs;
  const char* ticks;
  std::optional<std::int64_t> nextDueMs;
};

struct TimerCase {
  const char* name;
  std::vector<PlannedTimer> timers;  // started at 0
  std::vector<Turn> turns;
};

// Runs a case's timers on a table and logs every tick; the clock is the test's.
class TimerScript {
 public:
  explicit TimerScript(const std::vector<PlannedTimer>& planned) {
    for (const PlannedTimer& timer : planned) StartTimer(timer);
  }

  std::string RunTurn(std::int64_t atMs) {
    log.clear();
    clock = Ms(atMs);
    table.RunDue(clock);
    return log;
  }
  std::optional<std::int64_t> NextDueMs() const {
    const std::optional<std::int64_t> due = table.NextDue();
    if (!due) return std::nullopt;
    return *due / 1000;
  }

 private:
  struct Receiver : platform::TickReceiver {
    TimerScript* script;
    char label;
    FirstTick firstTick;
    std::uint32_t id = 0;
    bool ticked = false;

    void OnPlatformTick(std::uint32_t timerId) override {
      EXPECT_EQ(timerId, id) << "timer " << label;
      script->Log(label);
      if (ticked) return;
      ticked = true;
      script->Act(*this);
    }
  };

  void StartTimer(const PlannedTimer& timer) {
    receivers.push_back(std::make_unique<Receiver>());
    Receiver& receiver = *receivers.back();
    receiver.script = this;
    receiver.label = char('A' + receivers.size() - 1);
    receiver.firstTick = timer.firstTick;
    receiver.id = table.Start(timer.intervalMs, receiver, clock);
    ASSERT_NE(receiver.id, 0u);
  }

  void Act(Receiver& receiver) {
    const FirstTick& what = receiver.firstTick;
    switch (what.does) {
      case Does::Nothing:
        break;
      case Does::StopsItself:
        EXPECT_TRUE(table.Stop(receiver.id));
        break;
      case Does::StartsTimer:
        StartTimer({std::uint32_t(what.value), {}});
        break;
      case Does::StopsTimer:
        EXPECT_TRUE(table.Stop(receivers[std::size_t(what.value)]->id));
        break;
      case Does::RunsLoopAgain:
        // A message box opened from the tick: its own loop runs the timers later on.
        clock += Ms(what.value);
        table.RunDue(clock);
        break;
    }
  }

  void Log(char label) {
    if (!log.empty()) log += ' ';
    log += label;
    log += '@' + std::to_string(clock / 1000);
  }

  TimerTable table;
  std::int64_t clock = 0;
  std::vector<std::unique_ptr<Receiver>> receivers;
  std::string log;
};

TEST(TimerTable, TicksFollowTheirStartThroughLateWakeUpsAndChangesMadeByTicks) {
  const TimerCase cases[] = {
      {"a late wake-up runs one tick; the missed ones are skipped, not replayed",
       {{10, {}}},
       {{5, "", 10}, {37, "A@37", 40}, {40, "A@40", 50}, {79, "A@79", 80}}},
      {"a timer stopped from its own tick never ticks again; the others go on",
       {{10, {Does::StopsItself}}, {15, {}}},
       {{10, "A@10", 15}, {15, "B@15", 30}, {30, "B@30", 45}}},
      {"a timer started from another's tick counts from that tick and ticks in starting order",
       {{10, {Does::StartsTimer, 25}}},
       {{12, "A@12", 20}, {20, "A@20", 30}, {37, "A@37 B@37", 40}, {40, "A@40", 50}}},
      {"a timer stopped by an earlier one due at the same time does not tick",
       {{10, {Does::StopsTimer, 1}}, {10, {}}},
       {{10, "A@10", 20}, {20, "A@20", 30}}},
      {"the last timer stopped: nothing is due any more",
       {{10, {Does::StopsItself}}},
       {{10, "A@10", std::nullopt}, {60, "", std::nullopt}}},
      {"a loop run from a tick delivers what falls due meanwhile, and no tick twice",
       {{10, {Does::RunsLoopAgain, 25}}, {10, {}}},
       {{10, "A@10 A@35 B@35", 40}, {40, "A@40 B@40", 50}}},
  };
  for (const TimerCase& c : cases) {
    SCOPED_TRACE(c.name);
    TimerScript script(c.timers);
    for (const Turn& turn : c.turns) {
      SCOPED_TRACE("the loop wakes at " + std::to_string(turn.atMs) + " ms");
      EXPECT_EQ(script.RunTurn(turn.atMs), turn.ticks);
      EXPECT_EQ(script.NextDueMs(), turn.nextDueMs);
    }
  }
}

TEST(TimerTable, AnHourOfLateTicksLeavesEveryTickOnItsStartingGrid) {
  struct Counter : platform::TickReceiver {
    void OnPlatformTick(std::uint32_t) override { ++ticks; }
    std::int64_t ticks = 0;
  } counter;
  TimerTable table;
  // Seconds before a 32-bit millisecond clock would wrap: the hour runs across it.
  const std::int64_t start = Ms(4'294'960'123);
  table.Start(10, counter, start);
  std::int64_t lastDue = 0;
  for (std::int64_t tick = 1; tick <= 360'000; ++tick) {
    const std::optional<std::int64_t> due = table.NextDue();
    ASSERT_TRUE(due);
    lastDue = *due;
    ASSERT_EQ(lastDue, start + tick * Ms(10)) << "tick " << tick;
    // Each tick runs late, by anything up to 9.99 ms, and the loop is slow to come back.
    table.RunDue(lastDue + tick * 7919 % Ms(10));
  }
  EXPECT_EQ(lastDue, start + Ms(3'600'000));
  EXPECT_EQ(counter.ticks, 360'000);
}

TEST(TimerTable, AZeroIntervalStartsNoTimer) {
  struct : platform::TickReceiver {
    void OnPlatformTick(std::uint32_t) override { ADD_FAILURE() << "no timer may tick"; }
  } receiver;
  TimerTable table;
  EXPECT_EQ(table.Start(0, receiver, 0), 0u);
  EXPECT_EQ(table.NextDue(), std::nullopt);
  EXPECT_EQ(table.RunDue(Ms(1000)), 0u);
}

class PassCountingSink : public QuietSink {
 public:
  platform::NextIdlePass OnIdle() override {
    ++passes;
    return platform::NextIdlePass::OnActivity();
  }
  int passes = 0;
};

TEST(IdleGate, PassesWaitForTheGateAndThenForTheSchedule) {
  enum class Shut { Nothing, MessageBox, NoWindow, NoSink };
  struct Case {
    const char* name;
    Shut shut;
    bool tick;  // a timer ticked after the game came to rest
    std::optional<std::uint32_t> delayWhileShut;
    std::optional<std::uint32_t> delayOnceOpen;
  };
  const Case cases[] = {
      {"a tick at rest: a pass at once", Shut::Nothing, true, 0u, std::nullopt},
      {"at rest without a tick: none", Shut::Nothing, false, std::nullopt, std::nullopt},
      {"a tick while a box is open: its pass once the box has closed", Shut::MessageBox, true,
       std::nullopt, 0u},
      {"a tick without a window: none until there is one", Shut::NoWindow, true, std::nullopt, 0u},
      {"a tick without a sink: none until there is one", Shut::NoSink, true, std::nullopt, 0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PassCountingSink sink;
    const platform::PassGate open{false, true, &sink};
    platform::PassGate gate = open;
    if (c.shut == Shut::MessageBox) gate.messageBoxOpen = true;
    if (c.shut == Shut::NoWindow) gate.windowExists = false;
    if (c.shut == Shut::NoSink) gate.sink = nullptr;

    platform::IdleSchedule schedule;
    ASSERT_TRUE(platform::RunPassIfDue(schedule, open, 1000).has_value())
        << "the first pass is due at once";
    if (c.tick) schedule.NoteActivity();

    EXPECT_EQ(platform::PassDelay(schedule, gate, 1020), c.delayWhileShut);
    EXPECT_EQ(platform::RunPassIfDue(schedule, gate, 1020).has_value(), c.delayWhileShut == 0u);
    EXPECT_EQ(platform::PassDelay(schedule, open, 1500), c.delayOnceOpen);
    EXPECT_EQ(platform::RunPassIfDue(schedule, open, 1500).has_value(), c.delayOnceOpen == 0u);
    EXPECT_EQ(sink.passes, 1 + (c.delayWhileShut == 0u) + (c.delayOnceOpen == 0u));
    EXPECT_EQ(platform::PassDelay(schedule, open, 2000), std::nullopt)
        << "the pass's answer (at rest) is the schedule's again";
  }
}

}  // namespace
